#include "core/backend.h"
#include "core/layer_state.h"

#include <cstdlib>
#include <cstring>

namespace winlayer {
namespace {

// The backends this build holds, in the order the default tries their probes.
struct BackendEntry {
    const char* name;  // as ONDREL_BACKEND names it
    // Whether the backend can run here unasked; one that only a test runs says no.
    bool (*probe)();
    std::unique_ptr<Backend> (*create)();
};

bool OnlyWhenNamed() { return false; }

constexpr BackendEntry kBackends[] = {
#if defined(__EMSCRIPTEN__)
    {"web", WebProbe, CreateWebBackend},
#else
    {"x11", X11Probe, CreateX11Backend},
    {"headless", OnlyWhenNamed, CreateHeadlessBackend},
#endif
};

std::unique_ptr<Backend>& InstalledBackend() {
    static std::unique_ptr<Backend> backend;
    return backend;
}

// Whether a test or tool installed the backend, rather than the environment choosing it.
bool& InstalledByCaller() {
    static bool installed = false;
    return installed;
}

// The entry ONDREL_BACKEND names; null when it names none of this build's.
const BackendEntry* NamedBackend() {
    const char* choice = std::getenv("ONDREL_BACKEND");
    if (choice == nullptr) return nullptr;
    for (const BackendEntry& entry : kBackends) {
        if (std::strcmp(choice, entry.name) == 0) return &entry;
    }
    return nullptr;
}

// The named backend, else the first whose probe says it can run, else the
// first: its OpenDisplay then says why it cannot.
const BackendEntry& ChosenBackend() {
    if (const BackendEntry* named = NamedBackend()) return *named;
    for (const BackendEntry& entry : kBackends) {
        if (entry.probe()) return entry;
    }
    return kBackends[0];
}

}  // namespace

Backend& ActiveBackend() {
    std::unique_ptr<Backend>& backend = InstalledBackend();
    if (!backend) backend = ChosenBackend().create();
    return *backend;
}

std::string BackendRefusal() {
    // A backend that a test or tool installed comes with its script.
    if (InstalledByCaller() || ChosenBackend().probe != OnlyWhenNamed) return {};
    return std::string("ONDREL_BACKEND=") + ChosenBackend().name +
           " is the test backend, which has no display and "
           "no input without a test script; unset ONDREL_BACKEND to run on the display";
}

void InstallBackend(std::unique_ptr<Backend> backend) {
    // Objects of the old backend must go before it does.
    if (InstalledBackend()) ResetLayer();
    InstalledBackend() = std::move(backend);
    InstalledByCaller() = true;
}

}  // namespace winlayer
