#pragma once

#include <chrono>
#include <csignal>
#include <functional>
#include <thread>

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
