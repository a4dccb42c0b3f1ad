// The keys of a PC keyboard that the layer knows: where each sits, the
// virtual-key code that a US layout gives it and its scan code (set 1), as
// WM_KEYDOWN's lParam carries it. The one table of scan codes: backends that
// know a key's virtual-key code or position but not its scan code look it up here.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace winlayer {

struct PcKey {
    std::string position;  // as the UI Events standard names key positions: "KeyA", "Digit1", "ShiftLeft"
    UINT virtualKey;
    UINT scanCode;
};

const std::vector<PcKey>& PcKeys();

// The scan code of the first key in PcKeys with this virtual-key code (the
// left one of a pair); 0 for a key the table does not know.
UINT ScanCodeOfVirtualKey(UINT virtualKey);

}  // namespace winlayer
