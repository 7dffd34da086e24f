#pragma once

// Marks what a shared Korvane library shows its users; everything else is built with hidden visibility.
#define KORVANE_EXPORT __attribute__((visibility("default")))
