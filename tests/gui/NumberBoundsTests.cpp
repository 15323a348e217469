// Every numeric identifier of every widget type, given numbers no widget can draw, through
// the widget line and through the widget's channels and ident channel: the editor is built,
// painted, refreshed and opened again. Each number runs in a child process of its own with
// a bound on its time and address space, so a hang or a runaway allocation fails the case
// instead of the test program.
#include "../BoundedChild.h"
#include "EditorFixture.h"
#include "MessageLoop.h"

#include <WidgetTree.h>

#include <cmath>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
    const char* const caseVariable = "TAMBORN_NUMBER_BOUNDS_CASE";

    /** The numbers tried, as a widget line or an identifier message writes them. */
    const juce::StringArray badNumbers { "nan", "inf", "-inf", "1e9", "-1e9", "0", "100000" };

    juce::StringArray vocabularyWords()
    {
       #define TAMBORN_LIST_WORD(name, text) text,
        return { TAMBORN_PROPERTY_IDENTIFIERS (TAMBORN_LIST_WORD) TAMBORN_PROPERTY_STRINGS (TAMBORN_LIST_WORD) };
       #undef TAMBORN_LIST_WORD
    }

    bool holdsNumber (const juce::var& value)
    {
        if (const auto* elements = value.getArray())
            return std::any_of (elements->begin(), elements->end(), [] (const juce::var& element) { return holdsNumber (element); });

        return value.isDouble() || value.isInt() || value.isInt64();
    }

    /** The vocabulary's words that give a widget of this type a number: found by parsing each
        one with numbers and looking for a number the type's defaults do not hold. */
    juce::StringArray numericWordsOf (const juce::String& type)
    {
        juce::ValueTree defaults ("widget");
        WidgetTree::fillFromLine (defaults, type, 1);
        juce::StringArray words;

        for (const auto& word : vocabularyWords())
        {
            // A popup group box is a window of its own, which this test does not open; a
            // widget array's count makes more widgets, not a number one widget takes.
            if (word == "popup" || word == "widgetArray")
                continue;

            juce::ValueTree node ("widget");
            WidgetTree::fillFromLine (node, type + " " + word + "(7.25, 7.25, 7.25, 7.25, 7.25)", 1);

            for (int i = 0; i < node.getNumProperties(); ++i)
            {
                const auto name = node.getPropertyName (i);
                const auto& value = node.getProperty (name);

                if (holdsNumber (value) && ! value.equalsWithSameType (defaults.getProperty (name)))
                {
                    words.add (word);
                    break;
                }
            }
        }

        return words;
    }

    juce::String groupsWith (const juce::StringArray& words, const juce::String& number)
    {
        juce::StringArray groups;

        for (const auto& word : words)
            groups.add (word + "(" + number + ", " + number + ", " + number + ", " + number + ", " + number + ")");

        return groups.joinIntoString (" ");
    }

    /** The names of the node's numbers that are not finite. */
    juce::StringArray numbersNotFinite (const juce::ValueTree& node)
    {
        juce::StringArray names;

        for (int i = 0; i < node.getNumProperties(); ++i)
        {
            const auto name = node.getPropertyName (i);
            const auto value = node.getProperty (name);
            const auto* elements = value.getArray();
            const juce::Array<juce::var> single { value };
            const auto& list = elements != nullptr ? *elements : single;

            // The first elements tell: the long lists a widget keeps (samples, items) are its own.
            for (int element = 0; element < juce::jmin (list.size(), 64); ++element)
                if (holdsNumber (list.getReference (element)) && ! std::isfinite (static_cast<double> (list.getReference (element))))
                    names.addIfNotAlreadyThere (name.toString());
        }

        return names;
    }

    int countOf (const juce::String& text, const juce::String& part)
    {
        int count = 0;
        for (auto at = text.indexOf (part); at >= 0; at = text.indexOf (at + 1, part))
            ++count;
        return count;
    }

    /** One number's child: its output file and, once it ended, how. */
    struct Child
    {
        pid_t id = -1;
        juce::File output;
        bool finished = false;
        int status = 0;
    };

    Child startChild (int caseIndex, const juce::File& output, rlim_t addressSpace)
    {
        // Everything the child needs is made before the fork: after it, only exec.
        const auto program = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName().toStdString();
        const std::string filter = "--gtest_filter=NumberBoundsCase.*";
        const auto variable = std::string (caseVariable) + "=" + std::to_string (caseIndex);
        const auto outputPath = output.getFullPathName().toStdString();
        std::vector<char*> arguments { const_cast<char*> (program.c_str()), const_cast<char*> (filter.c_str()), nullptr };
        std::vector<char*> environment;

        for (auto** entry = environ; *entry != nullptr; ++entry)
            environment.push_back (*entry);

        environment.push_back (const_cast<char*> (variable.c_str()));
        environment.push_back (nullptr);

        Child child;
        child.output = output;
        child.id = ::fork();

        if (child.id == 0)
        {
            const auto file = ::open (outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2 (file, 1);
            ::dup2 (file, 2);
            // The address and thread sanitizers reserve terabytes of address space for themselves.
            if (! BoundedChild::reservesShadowMemory)
            {
                const rlimit limit { addressSpace, addressSpace };
                ::setrlimit (RLIMIT_AS, &limit);
            }
            ::execve (program.c_str(), arguments.data(), environment.data());
            ::_exit (127);
        }

        return child;
    }

    /** Waits for every child until the deadline, then ends the ones still running. */
    void waitForChildren (std::vector<Child>& children, juce::uint32 deadline)
    {
        for (auto running = true; running && juce::Time::getMillisecondCounter() < deadline;)
        {
            running = false;

            for (auto& child : children)
                if (child.id > 0 && ! child.finished)
                    running |= ! (child.finished = ::waitpid (child.id, &child.status, WNOHANG) == child.id);

            juce::Thread::sleep (20);
        }

        for (auto& child : children)
        {
            if (child.id > 0 && ! child.finished)
            {
                ::kill (child.id, SIGKILL);
                ::waitpid (child.id, &child.status, 0);
            }
        }
    }

    /** The case the child was at when it ended, and the first failure it reported. */
    juce::String whereTheChildEnded (const juce::File& output)
    {
        const auto lines = juce::StringArray::fromLines (output.loadFileAsString());
        juce::String lastCase, firstFailure;

        for (int i = 0; i < lines.size(); ++i)
        {
            if (lines[i].contains (" through the "))
                lastCase = lines[i];
            else if (firstFailure.isEmpty() && lines[i].contains ("Failure"))
                for (int j = i; j < juce::jmin (lines.size(), i + 10); ++j)
                    firstFailure << lines[j] << "\n";
        }

        return "last case: " + lastCase + "\n" + firstFailure;
    }
}

TEST (NumberBounds, EveryNumericIdentifierOfEveryWidgetTypeTakesNumbersNoWidgetCanDraw)
{
    ScratchFolder scratch;
    // The sanitizers' builds run several times slower.
    constexpr auto seconds = BoundedChild::reservesShadowMemory ? 1200 : 240;
    constexpr rlim_t addressSpace = rlim_t (6) << 30;
    std::vector<Child> children;

    for (int i = 0; i < badNumbers.size(); ++i)
        children.push_back (startChild (i, scratch.folder.getChildFile ("case" + juce::String (i) + ".txt"), addressSpace));

    waitForChildren (children, juce::Time::getMillisecondCounter() + seconds * 1000);

    for (int i = 0; i < badNumbers.size(); ++i)
    {
        const auto& child = children[static_cast<size_t> (i)];
        const auto how = ! child.finished ? "took more than " + std::to_string (seconds) + " s"
                       : WIFSIGNALED (child.status) ? "ended with signal " + std::to_string (WTERMSIG (child.status))
                       : "ended with status " + std::to_string (WEXITSTATUS (child.status));

        EXPECT_TRUE (child.finished && WIFEXITED (child.status) && WEXITSTATUS (child.status) == 0)
            << "the number " << badNumbers[i] << ": the editor " << how << "; " << whereTheChildEnded (child.output);
    }
}

class NumberBoundsCase : public EditorFixture
{
protected:
    void refresh()
    {
        renderBlocks (4);
        runMessageLoopFor (20);
    }

    void paint()
    {
        const auto picture = snapshot();
        EXPECT_EQ (picture.getWidth(), 400);
        EXPECT_EQ (picture.getHeight(), 300);
    }

    /** Built and painted, refreshed and painted, closed and opened and painted again. */
    void openRefreshAndReopen (const std::function<void()>& betweenRefreshes)
    {
        openEditor();
        paint();
        betweenRefreshes();
        refresh();
        paint();
        closeEditor();
        refresh();
        openEditor();
        refresh();
        paint();
        closeEditor();
    }

    void writeChannels (const juce::String& number)
    {
        const auto value = number.getDoubleValue();
        for (const auto* name : { "c", "cx", "cy" })
            setChannel (name, value);
    }
};

TEST_F (NumberBoundsCase, OneNumberThroughEveryWidgetType)
{
    const auto* index = std::getenv (caseVariable);

    if (index == nullptr)
        GTEST_SKIP() << "run by NumberBounds.EveryNumericIdentifierOfEveryWidgetTypeTakesNumbersNoWidgetCanDraw";

    const auto number = badNumbers[juce::String (index).getIntValue()];
    const auto saysBounded = juce::String ("has numbers no widget can take");

    for (const auto& type : WidgetTree::widgetTypeWords())
    {
        // The form's own size has its own test; a form line among widget lines makes a second form.
        if (type == WidgetTypes::form)
            continue;

        const auto words = numericWordsOf (type);
        const auto channels = type == WidgetTypes::xypad || type.contains ("range") ? "channel(\"cx\", \"cy\")" : "channel(\"c\")";
        const auto line = type + " bounds(10, 10, 120, 80) " + channels + " identChannel(\"id\") ";

        for (const auto route : { "line", "ident channel" })
        {
            SCOPED_TRACE (type + " through the " + route + " with " + number);
            std::cout << type << " through the " << route << " with " << number << std::endl;
            const auto throughLine = juce::String (route) == "line";

            load ("form size(400, 300)\n" + line + (throughLine ? groupsWith (words, number) : juce::String()));
            refresh();

            if (throughLine)
            {
                EXPECT_EQ (countOf (processor->consoleTail.getText(), saysBounded), number == "0" ? 0 : 1);
            }

            openRefreshAndReopen ([&]
            {
                writeChannels (number);

                if (! throughLine)
                    csoundSetStringChannel (processor->csound->GetCsound(), "id",
                                            const_cast<char*> (groupsWith (words, number).toRawUTF8()));
            });

            for (const auto& widget : processor->widgetTree)
                EXPECT_EQ (numbersNotFinite (widget), juce::StringArray()) << widget.getType().toString();
        }
    }
}
