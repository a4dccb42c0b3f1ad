// The pixels of icon group 103 for our window layer; ondrel.ico holds the same.
#pragma once

#include <winlayer_resources.h>

#include <cstdint>

constexpr int kIconImageCount = 3;

// 48, 32 and 16 pixels square, in that order.
extern const winlayer::IconResourceImage kIconImages[kIconImageCount];
