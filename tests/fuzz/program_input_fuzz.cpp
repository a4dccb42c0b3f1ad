// The whole program under fuzzed input: the real WinMain on the headless
// backend, fed the native events that the input decodes to, watched after
// every pass (program_observer.h); at the end its exit code and its standard
// output (output_grammar.h) are checked.
#include <windows.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>

#include "fuzz_finding.h"
#include "input_script.h"
#include "output_grammar.h"
#include "headless/headless_script.h"
#include "program_observer.h"
#include "tests/pin_llvmpipe.h"

namespace {

// The frames are not looked at, but a run makes its own GL context: llvmpipe
// makes one and its first frame in about half the time softpipe takes (with
// its shaders from Mesa's cache); its rasteriser runs on the calling thread.
const bool kSoftwareRendering = [] {
    for (const EnvironmentSetting& setting : kLlvmpipePin) setenv(setting.name, setting.value, 1);
    setenv("LP_NUM_THREADS", "0", 1);
    return true;
}();

// Points standard output at a memory file for the life of the object.
class CapturedStdout {
public:
    CapturedStdout() {
        std::fflush(stdout);
        saved_ = dup(STDOUT_FILENO);
        capture_ = memfd_create("program-stdout", 0);
        if (saved_ < 0 || capture_ < 0 || dup2(capture_, STDOUT_FILENO) < 0) Finding("cannot capture standard output");
    }
    CapturedStdout(const CapturedStdout&) = delete;
    CapturedStdout& operator=(const CapturedStdout&) = delete;

    // Restores standard output and returns what was written to it.
    std::string Finish() {
        std::fflush(stdout);
        dup2(saved_, STDOUT_FILENO);
        close(saved_);
        std::string text;
        char buffer[65536];
        lseek(capture_, 0, SEEK_SET);
        for (ssize_t got; (got = read(capture_, buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<size_t>(got));
        close(capture_);
        return text;
    }

private:
    int saved_ = -1;
    int capture_ = -1;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    winlayer::headless::Activate();
    FuzzBytes bytes(data, size);
    const ScriptPlan plan = QueueInputScript(bytes);
    ObserveRun(plan);

    CapturedStdout capture;
    const int exitCode = WinMain(nullptr, nullptr, nullptr, SW_SHOWDEFAULT);
    const std::string output = capture.Finish();

    if (exitCode != 0) Finding("WinMain returned %d", exitCode);
    const std::string fault = OutputFault(output, ListingsAsked());
    if (!fault.empty()) Finding("standard output, %s\n%s", fault.c_str(), output.c_str());
    return 0;
}
