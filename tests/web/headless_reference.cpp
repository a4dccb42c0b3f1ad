// The desktop's answer for the browser tests: runs the program in-process
// through the headless backend on a script of passes given as arguments, lets
// it print to the standard output as it does, and writes the last presented
// frame, if any, as a binary PPM.
//
//   headless_reference FRAME.ppm STEP...
//   STEP: click:X,Y  rdown:X,Y  move:X,Y  rup:X,Y  key:K  wheel:N  menu:BAR,ID  close
// Each step is one pass; the script should end with close.
#include <windows.h>

#include "headless/headless_script.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace headless = winlayer::headless;

namespace {

bool Queue(const std::string& step) {
    const std::size_t colon = step.find(':');
    const std::string verb = step.substr(0, colon);
    int a = 0;
    int b = 0;
    const char* arguments = colon == std::string::npos ? "" : step.c_str() + colon + 1;
    const int read = std::sscanf(arguments, "%d,%d", &a, &b);
    if (verb == "close") {
        headless::CloseBox();
    } else if (verb == "key" && std::strlen(arguments) == 1) {
        headless::Key(static_cast<UINT>(arguments[0]));
    } else if (verb == "wheel" && read == 1) {
        headless::Wheel(a);
    } else if (read != 2) {
        return false;
    } else if (verb == "click") {
        headless::LeftDown(a, b);
        headless::LeftUp(a, b);
    } else if (verb == "rdown") {
        headless::PointerMotion(a, b);
        headless::RightDown(a, b);
    } else if (verb == "move") {
        headless::PointerMotion(a, b);
    } else if (verb == "rup") {
        headless::RightUp(a, b);
    } else if (verb == "menu") {
        headless::OpenMenu(a);
        headless::ChooseMenuItem(static_cast<UINT>(b));
    } else {
        return false;
    }
    headless::EndPass();
    return true;
}

bool WritePpm(const char* path, const headless::Frame& frame) {
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) return false;
    std::fprintf(file, "P6\n%d %d\n255\n", frame.width, frame.height);
    for (std::size_t i = 0; i + 3 < frame.rgba.size(); i += 4) std::fwrite(&frame.rgba[i], 1, 3, file);
    return std::fclose(file) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: headless_reference FRAME.ppm STEP...\n");
        return 2;
    }
    headless::Activate();
    for (int i = 2; i < argc; ++i) {
        if (!Queue(argv[i])) {
            std::fprintf(stderr, "headless_reference: cannot read step \"%s\"\n", argv[i]);
            return 2;
        }
    }
    WinMain(GetModuleHandleA(nullptr), nullptr, nullptr, SW_SHOWDEFAULT);
    std::fflush(stdout);
    if (headless::PresentedFrameCount() > 0 && !WritePpm(argv[1], headless::LastPresentedFrame())) {
        std::fprintf(stderr, "headless_reference: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
