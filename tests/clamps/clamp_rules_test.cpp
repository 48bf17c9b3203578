// placeholder
#include <gtest/gtest.h>
TEST(ClampRules, Placeholder) {}
