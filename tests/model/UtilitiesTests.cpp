/*
 * Exercises the free helper functions that expand path macros, list folders, load typefaces,
 * shorten and format text, read numbers and show message boxes. The tests work on real files in
 * temporary folders and, where the machine has them, a real font and a real display; without those
 * they skip. Changes to the disk and the working directory are held by scoped objects, so they are
 * undone even when an ASSERT leaves a test early. The message box handler outlives a single call,
 * so the test that swaps it has to hand the earlier one back before the alert test can see a real
 * window.
 */
#include "Utilities.h"

#include "../BoundedChild.h"
#include "../DamagedFonts.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/stat.h>

namespace juce
{
    // JUCE's Linux message loop step; the public loop runners need modal loops.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
    // Tests that read this font check for it first and skip without it, so a machine lacking the
    // package reports no failure.
    const juce::File dejaVuSans ("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");

    juce::String specialPath (juce::File::SpecialLocationType location)
    {
        return juce::File::getSpecialLocation (location).getFullPathName();
    }

    // One test's private folder, removed with its whole content when the object goes out of scope.
    struct TemporaryFolder
    {
        // A dot in the folder's own name must not count as an extension dot.
        TemporaryFolder() : folder (juce::File::createTempFile ("set.1"))
        {
            // createTempFile() picks an unused path but puts nothing there, so the folder has to
            // be made before a child can be written.
            folder.createDirectory();
        }

        ~TemporaryFolder()
        {
            folder.deleteRecursively();
        }

        // Writes a one-byte file and returns it. The name may be a relative path such as
        // "sub/inner.wav"; the test using that makes "sub" first.
        juce::File file (const juce::String& name) const
        {
            auto child = folder.getChildFile (name);
            child.replaceWithText ("x");
            return child;
        }

        juce::File folder;
    };

    // Switches the working directory of the whole process and switches back on destruction. An
    // object of this type has to be destroyed before the folder it entered is deleted.
    struct ScopedWorkingDirectory
    {
        explicit ScopedWorkingDirectory (const juce::File& folder)
        {
            folder.setAsCurrentWorkingDirectory();
        }

        ~ScopedWorkingDirectory()
        {
            previous.setAsCurrentWorkingDirectory();
        }

        // Member initialisers run before the constructor's body, so this holds the directory from
        // before the switch.
        juce::File previous { juce::File::getCurrentWorkingDirectory() };
    };

    /** A bare Xvfb has no window manager, so some of the atoms JUCE sets are missing; only an
        application installs JUCE's X error handlers, and without one the first X error ends the
        process. */
    void ignoreXErrors()
    {
        using ErrorHandler = int (*) (void*, void*);
        using SetErrorHandler = ErrorHandler (*) (ErrorHandler);

        // Looked up at run time, so the test needs neither X11 headers nor a link to the library,
        // and simply carries on where it is absent. The two handler arguments are pointers, which
        // is why void* can stand in for the X types. Xlib's default error handler exits; this one
        // returns, and Xlib goes on.
        if (auto* library = ::dlopen ("libX11.so.6", RTLD_LAZY))
            if (auto setErrorHandler = reinterpret_cast<SetErrorHandler> (::dlsym (library, "XSetErrorHandler")))
                setErrorHandler ([] (void*, void*) { return 0; });
    }

    // Callers must have checked that the font file exists, as the loaded typeface goes straight
    // into the font without a null check.
    juce::Font dejaVuFont()
    {
        return juce::Font (loadTypefaceFromFile (dejaVuSans)).withHeight (14.0f);
    }
}

TEST (ExpandDirectoryMacros, ReplacesTheFirstMacroFoundOnly)
{
    const auto home = specialPath (juce::File::userHomeDirectory);

    // Which macro counts as first is decided by the helper's own order, not by the place in the
    // text: with documents before home in the path, home is still the one replaced. Each
    // occurrence of the chosen macro goes, so "#USER_HOME_DIRECTORY:#USER_HOME_DIRECTORY" gives
    // the home path twice. Matching is case-sensitive, and text without a macro comes back
    // unchanged.
    const struct { juce::String path, expected; } cases[] {
        { "#USER_HOME_DIRECTORY/presets", home + "/presets" },
        { "#user_home_directory/presets", "#user_home_directory/presets" },
        { "#USER_HOME_DIRECTORY/a #USER_DOCUMENTS_DIRECTORY", home + "/a #USER_DOCUMENTS_DIRECTORY" },
        { "#USER_DOCUMENTS_DIRECTORY/a #USER_HOME_DIRECTORY", "#USER_DOCUMENTS_DIRECTORY/a " + home },
        { "#USER_HOME_DIRECTORY:#USER_HOME_DIRECTORY", home + ":" + home },
        { "#USER_DESKTOP_DIRECTORY", specialPath (juce::File::userDesktopDirectory) },
        { "#USER_MUSIC_DIRECTORY/x", specialPath (juce::File::userMusicDirectory) + "/x" },
        { "#USER_APPLICATION_DATA_DIRECTORY", specialPath (juce::File::userApplicationDataDirectory) },
        { "#CURRENT_EXECUTABLE_DIRECTORY", specialPath (juce::File::currentExecutableFile) },
        { "#COMMON_DOCUMENTS_DIRECTORY/x", specialPath (juce::File::commonDocumentsDirectory) + "/x" },
        { "samples/kick.wav", "samples/kick.wav" },
        { "", "" },
    };

    for (auto& c : cases)
        EXPECT_EQ (expandDirectoryMacros (c.path), c.expected) << c.path;

    // The module's own file, not its folder.
    EXPECT_TRUE (juce::File (expandDirectoryMacros ("#CURRENT_EXECUTABLE_DIRECTORY")).existsAsFile());
}

TEST (ListFilesInFolder, SortsPathsIgnoringCaseAndCutsBaseNames)
{
    TemporaryFolder temporary;

    // Each name probes one rule: no extension, a leading dot that starts no extension, two dots of
    // which the last one cuts, and "B" against "b" for the ignored case.
    for (auto* name : { "noext", "B.txt", "_u.wav", "a.wav", ".hidden", "b.tar.gz" })
        temporary.file (name);

    // A subfolder matches "*" too, but must not be listed; the count of 6 below covers the plain
    // files alone.
    temporary.folder.getChildFile ("folder.d").createDirectory();

    juce::StringArray fullPaths, baseNames;
    // Starts off wrong so that 6 proves an assignment; adding the six files to it would give 5.
    int count = -1;
    listFilesInFolder (temporary.folder.getFullPathName(), "*", fullPaths, baseNames, count);

    // The underscore (95) comes after the letters because case is folded upwards: 'N' is 78, while
    // 'n' would be 110. "b.tar" precedes "B" since whole file names are sorted before they are
    // cut: "B.TAR.GZ" is less than "B.TXT".
    const juce::StringArray expectedNames { ".hidden", "a", "b.tar", "B", "noext", "_u" };
    EXPECT_EQ (baseNames, expectedNames);
    EXPECT_EQ (count, 6);
    ASSERT_EQ (fullPaths.size(), 6);
    // Both arrays run in parallel: index 1 is "a" in the names and a.wav in the paths.
    EXPECT_EQ (fullPaths[1], temporary.folder.getChildFile ("a.wav").getFullPathName());

    juce::StringArray wavPaths, wavNames;
    // The count is passed in as 6 and must come back as 2, not 8.
    listFilesInFolder (temporary.folder.getFullPathName(), "*.wav", wavPaths, wavNames, count);
    EXPECT_EQ (wavNames, juce::StringArray ({ "a", "_u" }));
    EXPECT_EQ (count, 2);
}

TEST (ListFilesInFolder, TakesRelativeFoldersFromTheWorkingDirectory)
{
    TemporaryFolder temporary;
    temporary.file ("top.wav");
    temporary.folder.getChildFile ("sub").createDirectory();
    temporary.file ("sub/inner.wav");
    // Declared after the temporary folder and therefore destroyed before it, so the process has
    // left the folder by the time it is deleted.
    const ScopedWorkingDirectory workingDirectory (temporary.folder);

    juce::StringArray fullPaths, baseNames;
    int count = 0;
    // An empty folder name means the working directory itself. The search does not descend, or
    // "inner" would turn up here as well.
    listFilesInFolder ({}, "*.wav", fullPaths, baseNames, count);
    EXPECT_EQ (baseNames, juce::StringArray ({ "top" }));

    juce::StringArray subPaths, subNames;
    listFilesInFolder ("sub", "*.wav", subPaths, subNames, count);
    EXPECT_EQ (subNames, juce::StringArray ({ "inner" }));
}

TEST (ListFilesInFolder, AppendsToWhatTheCallerPassed)
{
    juce::StringArray fullPaths { "/zz/Earlier.txt" }, baseNames;
    int count = 0;
    // The folder does not exist and adds nothing, yet the path already in the array still gets its
    // base name and is counted. The count is thus the size of the whole array, not the number of
    // files found.
    listFilesInFolder ("/no/such/folder/here", "*", fullPaths, baseNames, count);
    EXPECT_EQ (count, 1);
    EXPECT_EQ (baseNames, juce::StringArray ({ "Earlier" }));

    TemporaryFolder temporary;
    temporary.file ("a.wav");
    // New paths are sorted in among the old ones: the temporary folder's path comes before "/zz",
    // so the earlier entry moves from index 0 to 1.
    listFilesInFolder (temporary.folder.getFullPathName(), "*", fullPaths, baseNames, count);
    EXPECT_EQ (count, 2);
    EXPECT_EQ (fullPaths[1], "/zz/Earlier.txt");
}

TEST (LoadTypefaceFromFile, LoadsARegularFontFile)
{
    if (! dejaVuSans.existsAsFile())
        GTEST_SKIP() << "fonts-dejavu-core is not installed";

    const auto typeface = loadTypefaceFromFile (dejaVuSans);
    ASSERT_NE (typeface, nullptr);
    // The space shows that the name comes from the font's own data, since the file is called
    // DejaVuSans.ttf.
    EXPECT_EQ (typeface->getName(), "DejaVu Sans");
}

TEST (LoadTypefaceFromFile, RejectsWhatIsNoRegularFontFile)
{
    TemporaryFolder temporary;

    const auto fifo = temporary.folder.getChildFile ("fifo.ttf");
    // Opening a pipe for reading normally blocks until somebody writes, so a loader that opened it
    // before checking the file's kind would hang here.
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);

    const auto oversized = temporary.folder.getChildFile ("huge.ttf");
    {
        // The inner scope closes the stream, so the file has its full length on disk before the
        // loader looks at it.
        juce::FileOutputStream stream (oversized);
        ASSERT_TRUE (stream.openedOk());
        // Seeking past the end and writing one byte gives a length of 64 MiB plus one without
        // writing all that data.
        stream.setPosition (64 * 1024 * 1024);
        stream.writeByte (0);
    }

    const auto empty = temporary.folder.getChildFile ("empty.ttf");
    empty.create();

    // The null file, a folder and a missing path stand beside files that exist but cannot be
    // fonts. /dev/zero never reaches an end, so reading it until the data runs out would not
    // return.
    const juce::File cases[] { juce::File(), temporary.folder, temporary.folder.getChildFile ("missing.ttf"),
                               fifo, oversized, empty, juce::File ("/dev/zero") };

    for (auto& file : cases)
        EXPECT_EQ (loadTypefaceFromFile (file), nullptr) << file.getFullPathName();
}

TEST (LoadTypefaceFromFile, RefusesWhatIsNoFontAndSaysWhy)
{
    // The intact font's bytes, from which the damaged variants are made.
    juce::MemoryBlock font;
    if (! dejaVuSans.loadFileAsData (font))
        GTEST_SKIP() << "fonts-dejavu-core is not installed";

    // A failing ASSERT inside the lambda returns from the lambda alone, not from the test around
    // it. The temporary folder is created and removed within it as well.
    inBoundedChild ([&font]
    {
        TemporaryFolder temporary;

        for (const auto& damaged : DamagedFonts::from (font))
        {
            // The variant's name serves as file name and as failure label, so it has to be valid
            // as both.
            const auto file = temporary.folder.getChildFile (damaged.name);
            ASSERT_TRUE (file.replaceWithData (damaged.bytes.getData(), damaged.bytes.getSize()));

            // Fresh for each variant, so a reason left by one font cannot satisfy the check for
            // the next.
            juce::String whyNot;
            EXPECT_EQ (loadTypefaceFromFile (file, &whyNot), nullptr) << damaged.name;
            EXPECT_TRUE (whyNot.isNotEmpty()) << damaged.name;
        }

        // The whole font still loads, and says nothing.
        juce::String whyNot;
        EXPECT_NE (loadTypefaceFromFile (dejaVuSans, &whyNot), nullptr);
        EXPECT_TRUE (whyNot.isEmpty()) << whyNot;
    });
}

TEST (ShortenTextToFit, KeepsWhatFitsAtTheMeanCharacterWidth)
{
    if (! dejaVuSans.existsAsFile())
        GTEST_SKIP() << "fonts-dejavu-core is not installed";

    const auto font = dejaVuFont();
    const juce::String text ("Frequency");
    const auto width = font.getStringWidthFloat (text);
    // With a font that measured nothing, the mean width would be zero and the limits below would
    // all collapse into one.
    ASSERT_GT (width, 1.0f);
    const auto meanWidth = width / (float) text.length();

    // A text exactly as wide as the room counts as fitting.
    EXPECT_EQ (shortenTextToFit (text, font, width), text);
    EXPECT_EQ (shortenTextToFit (text, font, width + 100.0f), text);
    // The results agree with rounding the room to a number of mean-width characters and giving two
    // of them to the dots. 2.4 rounds to 2 and leaves no letter, 2.6 rounds to 3 and leaves "F",
    // and 5 leaves "Fre".
    EXPECT_EQ (shortenTextToFit (text, font, meanWidth * 2.4f), "..");
    EXPECT_EQ (shortenTextToFit (text, font, meanWidth * 2.6f), "F..");
    EXPECT_EQ (shortenTextToFit (text, font, meanWidth * 5.0f), "Fre..");
    // A hundredth too little still rounds to nine characters, but two go to the dots, so seven
    // letters stay.
    EXPECT_EQ (shortenTextToFit (text, font, width - 0.01f), "Frequen..");
    // The dots stay even when there is no room for them; an empty text, in contrast, gets none.
    EXPECT_EQ (shortenTextToFit (text, font, 0.0f), "..");
    EXPECT_EQ (shortenTextToFit ({}, font, 1.0f), "");
}

TEST (FormatValueText, PutsTheNumberBetweenPrefixAndPostfix)
{
    // Three places pad 0.5 to "0.500". Zero places do not round to a whole number: 1.25 stays
    // "1.25", as with juce::String's own constructor. A million is written out in full rather than
    // with an exponent.
    const struct { double value; int places; const char* prefix; const char* postfix; const char* expected; } cases[] {
        { 0.5, 3, "x: ", " Hz", "x: 0.500 Hz" },
        { -3.14159, 2, "", "", "-3.14" },
        { 1.25, 0, "", "%", "1.25%" },
        { 1000000.0, 1, "", "", "1000000.0" },
    };

    for (auto& c : cases)
        EXPECT_EQ (formatValueText (c.value, c.places, c.prefix, c.postfix), c.expected);
}

TEST (ShowMessageBox, GoesToTheInstalledHandler)
{
    juce::String shownText;
    juce::LookAndFeel* shownLookAndFeel = nullptr;
    int calls = 0;

    // The handler captures this test's locals by reference, so it must be uninstalled before they
    // go out of scope.
    auto previous = setMessageBoxHandler ([&] (const juce::String& text, juce::LookAndFeel* lookAndFeel)
    {
        shownText = text;
        shownLookAndFeel = lookAndFeel;
        ++calls;
    });

    juce::LookAndFeel_V4 lookAndFeel;
    showMessageBox ("javaScript Error: oops", &lookAndFeel);
    EXPECT_EQ (calls, 1);
    EXPECT_EQ (shownText, "javaScript Error: oops");
    EXPECT_EQ (shownLookAndFeel, &lookAndFeel);

    // The pointer still holds the first look and feel here, so finding null afterwards shows that
    // null was passed on.
    showMessageBox ("second", nullptr);
    EXPECT_EQ (calls, 2);
    EXPECT_EQ (shownLookAndFeel, nullptr);

    // Swapping back returns the handler installed above, which must not be empty. The checks
    // before it are EXPECTs, so a failure there still reaches this line.
    auto ours = setMessageBoxHandler (std::move (previous));
    EXPECT_TRUE (static_cast<bool> (ours));
}

TEST (ShowMessageBox, ShowsAnAlertThatClosesAsynchronously)
{
    // Windows and the message queue need JUCE's GUI side initialised, and it has to stay so until
    // the last alert is gone.
    const juce::ScopedJuceInitialiser_GUI gui;

    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "no display";

    // Has to come before the first window is made, since setting up that window can already raise
    // an X error.
    ignoreXErrors();

    for (const bool customLookAndFeel : { false, true })
    {
        // Declared ahead of the alert because a component keeps using its look and feel until it
        // is deleted.
        juce::LookAndFeel_V4 lookAndFeel;
        showMessageBox ("Something went wrong", customLookAndFeel ? &lookAndFeel : nullptr);

        // Returned at once, with the alert up and modal.
        auto* modal = juce::ModalComponentManager::getInstance()->getModalComponent (0);
        // The safe pointer turns null when the alert is deleted, so the loop below can watch for
        // that without touching freed memory. A modal component of another type gives null as well
        // and stops the test at the ASSERT.
        juce::Component::SafePointer<juce::AlertWindow> alert (dynamic_cast<juce::AlertWindow*> (modal));
        ASSERT_NE (alert.getComponent(), nullptr);

        EXPECT_EQ (alert->getName(), "Tamborn Message");
        EXPECT_EQ (alert->getAlertType(), juce::MessageBoxIconType::WarningIcon);
        EXPECT_EQ (alert->getNumButtons(), 1);
        EXPECT_EQ (&alert->getLookAndFeel(),
                   customLookAndFeel ? static_cast<juce::LookAndFeel*> (&lookAndFeel) : &juce::LookAndFeel::getDefaultLookAndFeel());

        juce::TextButton* okButton = nullptr;

        for (auto* child : alert->getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*> (child))
                okButton = button;

        ASSERT_NE (okButton, nullptr);
        EXPECT_EQ (okButton->getButtonText(), "Ok");

        // The click is posted to the message queue, not carried out here, so nothing happens until
        // messages are dispatched.
        okButton->triggerClick();

        // Passing true makes the call return when the queue is empty instead of waiting. The sleep
        // then runs, so an alert that never closes ends the loop after about 400 * 5 ms = 2 s of
        // idling.
        for (int step = 0; step < 400 && alert != nullptr; ++step)
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (5);

        EXPECT_EQ (alert.getComponent(), nullptr) << "the alert did not close";
        // A leftover modal component could be mistaken for the next round's alert.
        EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    }
}

// readDouble has a quick path for plain decimals: it must give the very bits JUCE's reader
// gives, zero's sign included, on both sides of the path's limits.
TEST (ReadDouble, ReadsPlainDecimalsAsJuceReadsThem)
{
    // Covers signs, a leading blank, a missing digit on either side of the point, more digits than
    // a double can hold, exponents, and text that breaks off or carries on after the number.
    const char* const texts[] { "60", "-60", "+7", "007", "0.5", "0.01", "-0.01", " 123.456 ", "1.", ".25",
                                "0", "-0", "-0.0", "+0", "0.000", "3.14159265358979", "123456789012345",
                                "1234567890123456", "12345678901234567890", "0.1234567890123456789",
                                "0.0000000000000000000001", "0.00000000000000000000001", "1.5.5", "2e3",
                                "4E-1", "9,5", "12abc", "-", ".", "1e", "0.1)", "99999999999999.9" };

    auto check = [] (const juce::String& text)
    {
        const auto read = readDouble (text);
        const auto expected = text.getDoubleValue();
        // Compares bytes because == calls 0.0 and -0.0 equal and would miss a lost sign.
        EXPECT_EQ (std::memcmp (&read, &expected, sizeof (double)), 0) << text << ": " << read << " / " << expected;
    };

    for (auto* text : texts)
        check (text);

    // Random decimals of up to 17 digits with the point anywhere in them.
    juce::Random random (22);

    // The fixed seed yields the same 20000 texts on each run, so a failure can be repeated.
    for (int i = 0; i < 20000; ++i)
    {
        juce::String text (random.nextBool() ? "-" : "");
        const auto length = 1 + random.nextInt (17);
        // May equal the length, in which case the loop never reaches it and the text is a whole
        // number. For the digits 123, 0 gives ".123", 2 gives "12.3" and 3 gives "123".
        const auto point = random.nextInt (length + 1);

        for (int k = 0; k < length; ++k)
        {
            if (k == point)
                text << ".";

            text << juce::String::charToString (static_cast<juce::juce_wchar> ('0' + random.nextInt (10)));
        }

        check (text);
    }
}
