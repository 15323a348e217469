#pragma once

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

namespace BoundedChild
{
   #if defined (__SANITIZE_ADDRESS__) || defined (__SANITIZE_THREAD__)
    constexpr bool reservesShadowMemory = true;
   #elif defined (__has_feature)
    constexpr bool reservesShadowMemory = __has_feature (address_sanitizer) || __has_feature (thread_sanitizer);
   #else
    constexpr bool reservesShadowMemory = false;
   #endif

    [[noreturn]] inline void run (const std::function<void()>& checks)
    {
        // The address and thread sanitizers reserve terabytes of address space for themselves.
        if (! reservesShadowMemory)
        {
            const rlim_t sixGigabytes = rlim_t (6) << 30;
            const rlimit memory { sixGigabytes, sixGigabytes };
            setrlimit (RLIMIT_AS, &memory);
        }

        alarm (120);
        checks();

        // The parent shows only what the child wrote to its standard error.
        const auto* result = testing::UnitTest::GetInstance()->current_test_info()->result();
        for (int i = 0; i < result->total_part_count(); ++i)
            if (const auto& part = result->GetTestPartResult (i); part.failed())
                std::fprintf (stderr, "%s:%d: %s\n", part.file_name(), part.line_number(), part.message());

        std::_Exit (testing::Test::HasFailure() ? 1 : 0);
    }
}

/** Runs checks in a child process of the test program, limited to 6 GB of address space and
    two minutes, so that input which takes the process down fails the test instead of ending
    the test program. The child exits 0 when every check in it held. */
inline void inBoundedChild (const std::function<void()>& checks)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (BoundedChild::run (checks), testing::ExitedWithCode (0), "");
}
