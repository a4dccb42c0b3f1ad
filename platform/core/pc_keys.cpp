/*
 * Builds one key table on first use and answers lookups by scanning it from the front. Irregular
 * keys are written out and regular runs are appended by loops. Where two keys share a virtual-key
 * code, row order decides which scan code is found.
 */
#include "core/pc_keys.h"

namespace winlayer {
namespace {

std::vector<PcKey> MakeTable() {
    std::vector<PcKey> keys = {
        {"Escape", VK_ESCAPE, 0x01},
        {"Backspace", VK_BACK, 0x0E},
        {"Tab", VK_TAB, 0x0F},
        {"Enter", VK_RETURN, 0x1C},
        {"NumpadEnter", VK_RETURN, 0x1C},
        {"Space", VK_SPACE, 0x39},
        {"ShiftLeft", VK_SHIFT, 0x2A},
        {"ShiftRight", VK_SHIFT, 0x36},
        {"ControlLeft", VK_CONTROL, 0x1D},
        {"ControlRight", VK_CONTROL, 0x1D},
        {"AltLeft", VK_MENU, 0x38},
        {"AltRight", VK_MENU, 0x38},
        {"CapsLock", VK_CAPITAL, 0x3A},
        {"PageUp", VK_PRIOR, 0x49},
        {"PageDown", VK_NEXT, 0x51},
        {"End", VK_END, 0x4F},
        {"Home", VK_HOME, 0x47},
        {"ArrowLeft", VK_LEFT, 0x4B},
        {"ArrowUp", VK_UP, 0x48},
        {"ArrowRight", VK_RIGHT, 0x4D},
        {"ArrowDown", VK_DOWN, 0x50},
        {"Insert", VK_INSERT, 0x52},
        {"Delete", VK_DELETE, 0x53},
        {"F11", VK_F11, 0x57},
        {"F12", VK_F12, 0x58},
        {"Minus", VK_OEM_MINUS, 0x0C},
        {"Equal", VK_OEM_PLUS, 0x0D},
        {"Comma", VK_OEM_COMMA, 0x33},
        {"Period", VK_OEM_PERIOD, 0x34},
        {"Slash", VK_OEM_2, 0x35},
        {"Digit0", '0', 0x0B},
    };
    // Letters in alphabetical order; their scan codes follow the rows of the keyboard.
    static const UINT letters[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
                                     0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
    // A letter's virtual-key code is its capital's character code, so i = 2 gives KeyC, 'C' and
    // 0x2E.
    for (UINT i = 0; i < 26; ++i) {
        keys.push_back({std::string("Key") + static_cast<char>('A' + i), 'A' + i, letters[i]});
    }
    // Scan codes run from 0x02 for 1 to 0x0A for 9; 0 comes after 9, at 0x0B, so it has its own
    // row above.
    for (UINT i = 1; i <= 9; ++i) {
        keys.push_back({"Digit" + std::to_string(i), '0' + i, 0x01 + i});
    }
    // F1 to F10 run from 0x3B to 0x44; F11 and F12 break the run.
    for (UINT i = 1; i <= 10; ++i) {
        keys.push_back({"F" + std::to_string(i), VK_F1 + i - 1, 0x3A + i});
    }
    return keys;
}

}  // namespace

const std::vector<PcKey>& PcKeys() {
    static const std::vector<PcKey> keys = MakeTable();
    return keys;
}

// VK_SHIFT gives 0x2A, because ShiftLeft stands before ShiftRight.
UINT ScanCodeOfVirtualKey(UINT virtualKey) {
    for (const PcKey& key : PcKeys())
        if (key.virtualKey == virtualKey) return key.scanCode;
    return 0;
}

}  // namespace winlayer
