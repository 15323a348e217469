#include "BrowserHelper.h"

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace
{
    /** Moves the protocol off descriptors 0 and 1, so that WebKit's own processes don't
        inherit it and nothing printed to standard output can break a message. */
    int moveAside (int descriptor)
    {
        const auto moved = ::fcntl (descriptor, F_DUPFD_CLOEXEC, 3);

        if (moved < 0)
            std::exit (1);

        return moved;
    }

    void reportError (int outputDescriptor, const char* text)
    {
        const auto line = nlohmann::json ({ { "type", "error" }, { "message", text } }).dump() + "\n";
        [[maybe_unused]] const auto written = ::write (outputDescriptor, line.data(), line.size());
    }
}

int main (int argc, char** argv)
{
    std::signal (SIGPIPE, SIG_IGN);

    const auto inputDescriptor = moveAside (0);
    const auto outputDescriptor = moveAside (1);
    const auto nullDescriptor = ::open ("/dev/null", O_RDONLY);
    ::dup2 (nullDescriptor, 0);
    ::dup2 (2, 1);
    ::close (nullDescriptor);

    std::string allowedOrigin;

    for (auto i = 1; i + 1 < argc; ++i)
        if (std::strcmp (argv[i], "--allow-origin") == 0)
            allowedOrigin = argv[i + 1];

    // A GtkPlug is an X11 window, whatever else the session offers.
    gdk_set_allowed_backends ("x11");

    if (! gtk_init_check (&argc, &argv))
    {
        reportError (outputDescriptor, "Tamborn: the web view needs an X11 display, and none could be opened");
        return 1;
    }

    {
        BrowserHelper helper (inputDescriptor, outputDescriptor, allowedOrigin);
        helper.run();
    }

    return 0;
}
