#include "core/backend.h"
#include "core/layer_state.h"

#include <cstdlib>
#include <cstring>

namespace winlayer {
namespace {

std::unique_ptr<Backend>& InstalledBackend() {
    static std::unique_ptr<Backend> backend;
    return backend;
}

// Whether a test or tool installed the backend, rather than the environment choosing it.
bool& InstalledByCaller() {
    static bool installed = false;
    return installed;
}

bool HeadlessChosen() {
    const char* choice = std::getenv("ONDREL_BACKEND");
    return choice != nullptr && std::strcmp(choice, "headless") == 0;
}

std::unique_ptr<Backend> DefaultBackend() {
#if defined(__EMSCRIPTEN__)
    return CreateWebBackend();
#else
    return HeadlessChosen() ? CreateHeadlessBackend() : CreateX11Backend();
#endif
}

}  // namespace

Backend& ActiveBackend() {
    std::unique_ptr<Backend>& backend = InstalledBackend();
    if (!backend) backend = DefaultBackend();
    return *backend;
}

std::string BackendRefusal() {
    // A backend that a test or tool installed comes with its script.
    if (InstalledByCaller() || !HeadlessChosen()) return {};
    return "ONDREL_BACKEND=headless is the test backend, which has no display and no input without a test "
           "script; unset ONDREL_BACKEND to run on the display";
}

void InstallBackend(std::unique_ptr<Backend> backend) {
    // Objects of the old backend must go before it does.
    if (InstalledBackend()) ResetLayer();
    InstalledBackend() = std::move(backend);
    InstalledByCaller() = true;
}

}  // namespace winlayer
