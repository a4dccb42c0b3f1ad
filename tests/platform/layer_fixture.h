// A fresh layer with the headless backend for each test, a recording window
// class, and helpers to make its windows.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include "headless/headless_script.h"
#include "message_log.h"

#include <memory>

namespace layer_test {

// The window a 640 x 480 client area with a menu bar needs.
constexpr int kOuterWidth = 645;
constexpr int kOuterHeight = 532;
constexpr int kClientLeftInWindow = 2;
constexpr int kClientTopInWindow = 49;

class LayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        winlayer::headless::Activate();
        log = std::make_unique<MessageLog>();
    }
    void TearDown() override {
        log.reset();
        winlayer::headless::Activate();  // forgets what a test left behind
    }

    // Created with WS_SYSMENU at (0, 0), the class's menu, not shown.
    HWND Create(LPVOID param = nullptr) {
        return CreateWindowExA(0, MessageLog::kClassName, "test", WS_SYSMENU, 0, 0, kOuterWidth, kOuterHeight, nullptr,
                               nullptr, GetModuleHandleA(nullptr), param);
    }
    // Created, shown and validated, with an empty log. Nothing is pumped, so
    // the first pump of the test delivers the first scripted pass.
    HWND CreateShown() {
        const HWND hwnd = Create();
        ShowWindow(hwnd, SW_SHOWNORMAL);
        ValidateRect(hwnd, nullptr);
        log->Clear();
        return hwnd;
    }
    // The window's procedure posts the quit message on WM_DESTROY, as programs do.
    void QuitOnDestroy() {
        log->answer = [](HWND, UINT message, WPARAM, LPARAM, LRESULT* result) {
            if (message != WM_DESTROY) return false;
            PostQuitMessage(0);
            *result = 0;
            return true;
        };
    }

    std::unique_ptr<MessageLog> log;
};

}  // namespace layer_test
