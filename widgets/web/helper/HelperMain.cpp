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

// GTK, WebKit and the libraries they load keep process-wide data until the end. In builds
// with the leak checker, these frames are not the helper's leaks; the runtime reads this.
extern "C" __attribute__ ((visibility ("default"))) const char* __lsan_default_suppressions()
{
    return "leak:libglib-2.0.so\n"
           "leak:libgobject-2.0.so\n"
           "leak:libgio-2.0.so\n"
           "leak:libgtk-3.so\n"
           "leak:libgdk-3.so\n"
           "leak:libwebkit2gtk-4.0.so\n"
           "leak:libjavascriptcoregtk-4.0.so\n"
           "leak:libfontconfig.so\n"
           "leak:libpango\n"
           "leak:libcairo.so\n"
           "leak:libatk-bridge-2.0.so\n"
           "leak:libatspi.so\n"
           "leak:libdbus-1.so\n"
           "leak:libexpat.so\n"
           "leak:FcValueSave\n"
           "leak:FcLangSetCopy\n"
           "leak:add_to_global_resize\n"
           "leak:_dl_map_object_deps\n";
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
