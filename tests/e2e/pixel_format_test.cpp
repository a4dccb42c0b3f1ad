// The pixel formats of the desktop backend, as DescribePixelFormat reports
// them to a program that chose one for a double-buffered 24-bit window.
#include <gtest/gtest.h>

#include "desktop_session.h"

#include <cstdio>

namespace e2e {
namespace {

TEST(DesktopPixelFormat, TheChosenFormatIsDescribedWithWhatWasAskedFor) {
    DesktopSession session;
    ASSERT_TRUE(session.Start(MESSAGE_ECHO_EXE, "Message Echo")) << session.Error();
    const std::string described = session.program().StandardError();
    int format = 0, count = 0, colour = 0, alpha = 0, depth = 0, stencil = 0;
    unsigned long flags = 0;
    ASSERT_EQ(std::sscanf(described.c_str(),
                          "pixel format %d of %d: flags 0x%lx, %d colour, %d alpha, %d depth, %d stencil bits", &format,
                          &count, &flags, &colour, &alpha, &depth, &stencil),
              7)
        << described;
    EXPECT_GE(format, 1);
    EXPECT_GE(count, format);
    // PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER: the test sees X, not the layer's header.
    const unsigned long needed = 0x4 | 0x20 | 0x1;
    EXPECT_EQ(flags & needed, needed);
    EXPECT_EQ(colour - alpha, 24);
    EXPECT_EQ(depth, 24);
    EXPECT_TRUE(session.CloseAndWait().has_value());
}

}  // namespace
}  // namespace e2e
