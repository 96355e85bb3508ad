#include <gtest/gtest.h>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests read the log from memory; the console copy only adds noise.
    ws::Log::setEcho(false);
    return RUN_ALL_TESTS();
}
