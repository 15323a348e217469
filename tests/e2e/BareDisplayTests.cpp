// The plug-in's windows on an X server of its own with no window manager, in tamborn-host and
// in a host on a plain main, which has no X error handler: a window whose requests the server
// refuses ends such a host.
#include "HostProcess.h"

#include <sys/wait.h>

namespace
{
    // A plant script with a plain syntax error: its alert goes up while the host loads the
    // plug-in.
    const char* const plantScriptErrorDocument =
        "<Tamborn>\nform caption(\"Plant\") size(300, 200) import(\"gui/broken.xml\")\n"
        "broken bounds(10, 10, 120, 120), channel(\"s1_\"), namespace(\"e2e\")\n"
        "</Tamborn>\n<CsoundSynthesizer>\n<CsOptions>\n-n -d\n</CsOptions>\n<CsInstruments>\n"
        "ksmps = 32\nnchnls = 2\n0dbfs = 1\ninstr 1\na1 oscili 0.5, 440\nouts a1, a1\nendin\n"
        "</CsInstruments>\n<CsScore>\ni1 0 3600\n</CsScore>\n</CsoundSynthesizer>\n";

    const char* const brokenPlant =
        "<plant>\n<namespace>e2e</namespace>\n<name>broken</name>\n<tamborncodescript>\n"
        "Tamborn.print ('rslider bounds(0, 0, 60, 60), channel(\"level\")');\nvar = ;\n"
        "</tamborncodescript>\n</plant>\n";

    // Popup windows, made with the editor and put on the desktop hidden.
    const char* const popupDocument =
        "<Tamborn>\nform caption(\"Popup\") size(300, 200), colour(200, 200, 200)\n"
        "groupbox bounds(10, 10, 120, 120), text(\"Group\"), popup(1)\n"
        "image bounds(10, 10, 120, 120), popup(1), colour(255, 0, 0)\n"
        "rslider bounds(150, 10, 60, 60), channel(\"amp\"), range(0, 1, 0.5)\n"
        "</Tamborn>\n<CsoundSynthesizer>\n<CsOptions>\n-n -d\n</CsOptions>\n<CsInstruments>\n"
        "ksmps = 32\nnchnls = 2\n0dbfs = 1\ninstr 1\na1 oscili 0.5, 440\nouts a1, a1\nendin\n"
        "</CsInstruments>\n<CsScore>\ni1 0 3600\n</CsScore>\n</CsoundSynthesizer>\n";
}

TEST (BareDisplay, ThePlugInsWindowsLeaveAHostWithoutWindowManagerRunning)
{
    struct Case
    {
        const char* name;
        const char* document;
        juce::String program;
        juce::StringArray arguments;
        juce::StringArray expectedLines;
    };

    const auto plantMessage = "Tamborn Message: javaScript Error:Line 3, column 5 : Found '=' when expecting identifier";
    E2e::ScratchFolder scratch { "tamborn_bare_display" };
    const auto bundle = E2e::installBundleAs (scratch.folder, "Tamborn").getFullPathName();
    const auto png = scratch.folder.getChildFile ("editor.png").getFullPathName();
    scratch.folder.getChildFile ("gui").createDirectory();
    scratch.folder.getChildFile ("gui/broken.xml").replaceWithText (brokenPlant);

    const Case cases[] = {
        { "alert at load, tamborn-host", plantScriptErrorDocument, TAMBORN_HOST_PATH,
          { "--plugin", bundle, "--seconds", "0.5", "--wait", "1" },
          { plantMessage, "level instance=0 pass=first channel=0 peak=0.5 " } },
        { "alert at load, host on a plain main", plantScriptErrorDocument, TAMBORN_BARE_HOST_PATH,
          { bundle }, { plantMessage, "rendered peak=0.5", "window title=Tamborn Message" } },
        { "alert at load with the editor, host on a plain main", plantScriptErrorDocument, TAMBORN_BARE_HOST_PATH,
          { bundle, "--editor" }, { plantMessage, "editor shown", "window title=Tamborn Message" } },
        { "popup windows, tamborn-host", popupDocument, TAMBORN_HOST_PATH,
          { "--plugin", bundle, "--seconds", "0.5", "--editor-snapshot", png },
          { "snapshot instance=0 file=" + png } },
        { "popup windows, host on a plain main", popupDocument, TAMBORN_BARE_HOST_PATH,
          { bundle, "--editor" }, { "rendered peak=0.5", "editor shown" } },
    };

    for (const auto& test : cases)
    {
        SCOPED_TRACE (test.name);
        scratch.folder.getChildFile ("Tamborn.csd").replaceWithText (test.document);

        const E2e::PrivateXServer server;
        ASSERT_TRUE (server.display.isNotEmpty()) << "Xvfb did not start";
        const E2e::ScopedDisplay display (server.display);

        // Twice on the same server: the plug-in made the atoms in the first run, and the
        // server forgot them when its last client left.
        for (int run = 0; run < 2; ++run)
        {
            const auto result = E2e::runProgram (test.program, test.arguments);
            EXPECT_EQ (result.exitCode, 0) << result.output;
            for (const auto& line : test.expectedLines)
                EXPECT_TRUE (result.output.contains (line)) << line << "\n" << result.output;
        }
    }
}
