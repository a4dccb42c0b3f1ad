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

std::unique_ptr<Backend> DefaultBackend() {
#if defined(__EMSCRIPTEN__)
    return CreateWebBackend();
#else
    const char* choice = std::getenv("ONDREL_BACKEND");
    if (choice != nullptr && std::strcmp(choice, "headless") == 0) return CreateHeadlessBackend();
    return CreateX11Backend();
#endif
}

}  // namespace

Backend& ActiveBackend() {
    std::unique_ptr<Backend>& backend = InstalledBackend();
    if (!backend) backend = DefaultBackend();
    return *backend;
}

void InstallBackend(std::unique_ptr<Backend> backend) {
    // Objects of the old backend must go before it does.
    if (InstalledBackend()) ResetLayer();
    InstalledBackend() = std::move(backend);
}

}  // namespace winlayer
