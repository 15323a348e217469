#pragma once

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <csignal>
#include <functional>
#include <thread>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

/** Runs body in a forked copy of the test program, so that a crash or a hang in it fails the
    test rather than ending the runner. True when body returned true within the seconds
    given; a child still running then is killed. */
inline bool holdsInChildProcess (const std::function<bool()>& body, int seconds)
{
    const auto child = fork();

    if (child == 0)
        _exit (body() ? 0 : 1);

    if (child < 0)
        return false;

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (seconds);

    while (std::chrono::steady_clock::now() < deadline)
    {
        int status = 0;

        if (waitpid (child, &status, WNOHANG) == child)
            return WIFEXITED (status) && WEXITSTATUS (status) == 0;

        std::this_thread::sleep_for (std::chrono::milliseconds (20));
    }

    kill (child, SIGKILL);
    waitpid (child, nullptr, 0);
    return false;
}

/** Leaves the calling process the given megabytes of address space beyond what it has mapped
    now, for a child that must run short of memory. False when that cannot be read or set. */
inline bool limitAddressSpaceToCurrentPlus (long megabytes)
{
    std::ifstream status ("/proc/self/status");
    long kilobytes = 0;
    for (std::string line; std::getline (status, line);)
        if (line.rfind ("VmSize:", 0) == 0)
            kilobytes = std::atol (line.c_str() + 7);

    const rlimit limit { (rlim_t) (kilobytes + megabytes * 1024) * 1024, RLIM_INFINITY };
    return kilobytes > 0 && setrlimit (RLIMIT_AS, &limit) == 0;
}
