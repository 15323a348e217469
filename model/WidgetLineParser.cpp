/*
 * Turns one line of widget text into a node of properties: the line's first word selects a default
 * set, the defaults are written, and the rest of the line goes to the identifier parser. Callers
 * come in through fillFromLine, which fills a node they hold, or nodeFromLine, which makes one;
 * both split the line with SplitLine and ask defaultSetTemplate for ready-made defaults. When
 * there is no template, writeDefaultSets writes the common properties and then those of the type.
 * The table in typeDefaultSets drives the dispatch, the word list and hasTypeDefaults, so a type
 * with its own defaults needs a row there. Templates are shared by the whole process behind a
 * mutex.
 */
#include "DefaultSetTemplate.h"
#include "DefaultSetWriter.h"
#include "WidgetDefaults.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace WidgetTree
{
    namespace
    {
        namespace id = PropertyIds;

        // Reached through the "table" row of typeDefaultSets, after the common defaults. A
        // property written there first, such as `visible`, keeps its earlier place in the node and
        // takes the value given here.
        void setTableDefaults (juce::ValueTree node, int lineNumber)
        {
            const DefaultSetWriter set { node, lineNumber };

            set (id::top, 10);
            set (id::left, 10);
            set (id::width, 400);
            set (id::height, 200);
            set (id::tableNumber, 1);
            set (id::drawMode, -1);
            set (id::resizeMode, 0);
            set (id::readOnly, 0);
            // Colour names, not colour texts: kept as stored documents have them.
            set (id::tableColour, DefaultSetWriter::array ({ "white", "cornflowerblue", "yellow", "lime", "green", "pink" }));
            set (id::ampRange, 0);
            set (id::type, WidgetTypes::table);
            set (id::stack, 0);
            set.appendLineNumberToName();
            set (id::identChannel, "");
            set (id::visible, 1);
        }

        void setStepperDefaults (juce::ValueTree node, int lineNumber)
        {
            const DefaultSetWriter set { node, lineNumber };
            // Spelled here and again in the table of typeDefaultSets, because withLineNumber
            // passes no word on. The two must stay equal, or the node's `type` would differ from
            // the word on the line.
            const juce::String word { "stepper" };

            set (id::top, 10);
            set (id::left, 10);
            set (id::width, 160);
            set (id::height, 2);
            set.colour (id::colour, juce::Colours::white);
            set (id::type, word);
            set.name (word);
            set (id::identChannel, "");
            set (id::visible, 1);
        }

        /** The host-information widgets have neither position nor size. */
        void setHostInformationDefaults (juce::ValueTree node, const juce::String& word)
        {
            // The name carries no line number, unlike the names of the table set above: two
            // "hostbpm" lines give two nodes with the same name.
            setProperty (node, id::name, word);
            setProperty (node, id::type, word);
        }

        using DefaultSet = void (*) (juce::ValueTree node, const juce::String& word, int lineNumber);

        // One row of the dispatch table. The writer is a plain function pointer, so a lambda used
        // in a row must capture nothing.
        struct TypeDefaultSet
        {
            juce::String word;
            DefaultSet write;
        };

        // Adapts a setter that takes a node and a line number to the DefaultSet signature. The
        // setter is a template argument, so the result is still a plain function pointer. The word
        // is dropped here: a setter that serves two words cannot tell which one the line had, and
        // a row that needs the word uses a lambda instead.
        template <void (*setDefaults) (juce::ValueTree, int)>
        void withLineNumber (juce::ValueTree node, const juce::String&, int lineNumber)
        {
            setDefaults (node, lineNumber);
        }

        /** The type words in the order they are tested; the first exact match wins. */
        const std::vector<TypeDefaultSet>& typeDefaultSets()
        {
            // Built on the first call and only read afterwards. Adding a row also adds its word to
            // widgetTypeWords and makes the word eligible for a template.
            static const std::vector<TypeDefaultSet> sets
            {
                { WidgetTypes::hslider,         withLineNumber<setHSliderDefaults> },
                { WidgetTypes::vslider,         withLineNumber<setVSliderDefaults> },
                { WidgetTypes::rslider,         withLineNumber<setRSliderDefaults> },
                { WidgetTypes::groupbox,        withLineNumber<setGroupBoxDefaults> },
                { WidgetTypes::csoundoutput,    withLineNumber<setCsoundOutputDefaults> },
                { WidgetTypes::keyboard,        [] (juce::ValueTree node, const juce::String&, int lineNumber) { setKeyboardDefaults (node, lineNumber, false); } },
                { WidgetTypes::keyboarddisplay, [] (juce::ValueTree node, const juce::String&, int lineNumber) { setKeyboardDefaults (node, lineNumber, true); } },
                { WidgetTypes::form,            [] (juce::ValueTree node, const juce::String&, int) { setFormDefaults (node); } },
                { WidgetTypes::textbox,         withLineNumber<setTextBoxDefaults> },
                { WidgetTypes::checkbox,        withLineNumber<setCheckBoxDefaults> },
                { WidgetTypes::nslider,         withLineNumber<setNumberSliderDefaults> },
                { WidgetTypes::combobox,        withLineNumber<setComboBoxDefaults> },
                { WidgetTypes::label,           withLineNumber<setLabelDefaults> },
                { WidgetTypes::listbox,         withLineNumber<setListBoxDefaults> },
                { WidgetTypes::texteditor,      withLineNumber<setTextEditorDefaults> },
                { WidgetTypes::image,           withLineNumber<setImageDefaults> },
                { WidgetTypes::encoder,         withLineNumber<setEncoderDefaults> },
                { WidgetTypes::hmeter,          [] (juce::ValueTree node, const juce::String&, int lineNumber) { setMeterDefaults (node, lineNumber, false); } },
                { WidgetTypes::path,            withLineNumber<setPathDefaults> },
                { WidgetTypes::vmeter,          [] (juce::ValueTree node, const juce::String&, int lineNumber) { setMeterDefaults (node, lineNumber, true); } },
                { WidgetTypes::button,          withLineNumber<setButtonDefaults> },
                { WidgetTypes::optionbutton,    withLineNumber<setOptionButtonDefaults> },
                { WidgetTypes::soundfiler,      withLineNumber<setSoundfilerDefaults> },
                { WidgetTypes::filebutton,      withLineNumber<setFileButtonDefaults> },
                { WidgetTypes::infobutton,      withLineNumber<setInfoButtonDefaults> },
                { WidgetTypes::presetbutton,    withLineNumber<setPresetButtonDefaults> },
                { WidgetTypes::line,            withLineNumber<setLineDefaults> },
                { WidgetTypes::cvoutput,        [] (juce::ValueTree node, const juce::String& word, int lineNumber) { setCvPortDefaults (node, lineNumber, word); } },
                { WidgetTypes::cvinput,         [] (juce::ValueTree node, const juce::String& word, int lineNumber) { setCvPortDefaults (node, lineNumber, word); } },
                { WidgetTypes::screw,           withLineNumber<setScrewDefaults> },
                { WidgetTypes::light,           withLineNumber<setLightDefaults> },
                { WidgetTypes::sourcebutton,    withLineNumber<setLoadButtonDefaults> },
                { WidgetTypes::loadbutton,      withLineNumber<setLoadButtonDefaults> },
                { WidgetTypes::signaldisplay,   withLineNumber<setSignalDisplayDefaults> },
                { WidgetTypes::fftdisplay,      withLineNumber<setSignalDisplayDefaults> },
                { WidgetTypes::xypad,           withLineNumber<setXYPadDefaults> },
                { WidgetTypes::gentable,        withLineNumber<setGenTableDefaults> },
                { WidgetTypes::hrange,          withLineNumber<setHRangeDefaults> },
                { WidgetTypes::vrange,          withLineNumber<setVRangeDefaults> },
                { WidgetTypes::eventsequencer,  withLineNumber<setEventSequencerDefaults> },
                { WidgetTypes::webview,         withLineNumber<setWebViewDefaults> },
                { WidgetTypes::table,           withLineNumber<setTableDefaults> },
                { "stepper",                    withLineNumber<setStepperDefaults> },
                { "hostbpm",                    [] (juce::ValueTree node, const juce::String& word, int) { setHostInformationDefaults (node, word); } },
                { "hostppqpos",                 [] (juce::ValueTree node, const juce::String& word, int) { setHostInformationDefaults (node, word); } },
                { "hostplaying",                [] (juce::ValueTree node, const juce::String& word, int) { setHostInformationDefaults (node, word); } },
                { "hostrecording",              [] (juce::ValueTree node, const juce::String& word, int) { setHostInformationDefaults (node, word); } },
                { "hosttime",                   [] (juce::ValueTree node, const juce::String& word, int) { setHostInformationDefaults (node, word); } },
            };

            return sets;
        }

        /** The length of the line's first word: up to its first blank outside double quotes. */
        int firstWordLength (const juce::String& line)
        {
            // Blanks inside double quotes belong to the word: for the text "a b" c, quotes
            // included, the length is 5. A quote that is not closed makes the whole line the first
            // word.
            bool quoted = false;
            // Counts characters, not UTF-8 bytes, since juce::String::substring takes character
            // indices.
            int length = 0;

            for (auto character = line.getCharPointer(); ! character.isEmpty(); ++length)
            {
                const auto c = character.getAndAdvance();

                // Leaving here skips the loop's increment, so the blank is not counted: "rslider
                // bounds(10, 10)" gives 7. A line that starts with a blank gives 0, an empty word.
                // A tab does not end the word.
                if (c == ' ' && ! quoted)
                    break;

                if (c == '"')
                    quoted = ! quoted;
            }

            return length;
        }
    }

    namespace
    {
        // Writes the full defaults straight into the node. It serves both as the recipe from which
        // a template is built and as the fallback without one, so the two ways give the same
        // properties in the same order.
        void writeDefaultSets (juce::ValueTree node, const juce::String& typeWord, bool hasWord, int lineNumber)
        {
            setCommonWidgetDefaults (node, lineNumber);

            // Fixes the place of `type` before `widgetArray` and the type's own properties. For an
            // empty line this is skipped, and `type` is first written, as an empty text, at the
            // end of setWidgetTypeDefaults.
            if (hasWord)
                setProperty (node, id::type, typeWord);

            setProperty (node, id::widgetArray, "");
            // Must follow the common defaults, so that where both write a property the type's
            // value stands.
            setWidgetTypeDefaults (node, typeWord, lineNumber);
        }

        // Returns the shared template for a word, or null when the word has no set of its own or
        // its template could not be built. Callers then write the defaults directly. The pointer
        // stays valid after the lock is released, because entries are not erased and a std::map
        // does not move its elements when it grows.
        const DefaultSetTemplate* defaultSetTemplate (const juce::String& typeWord)
        {
            // A word's template is built when a line first uses it: building every one at
            // once made the first load of a process pay for all types. Only words with a set
            // of their own are kept, so the map does not grow with the words of documents.
            static std::mutex lock;
            static std::map<juce::String, std::optional<DefaultSetTemplate>> templates;
            // Held while a template is built too, so two threads cannot build the same one. The
            // mutex is not recursive: a default set must not lead back into this function, for
            // example by making a node of its own through nodeFromLine.
            const std::lock_guard<std::mutex> guard (lock);

            auto found = templates.find (typeWord);

            if (found == templates.end())
            {
                if (! hasTypeDefaults (typeWord))
                    return nullptr;

                // The word is passed as present because both callers come here only for a line
                // that is not empty.
                DefaultSetTemplate made;
                const auto built = made.build ([&typeWord] (juce::ValueTree node, int lineNumber)
                                               { writeDefaultSets (node, typeWord, true, lineNumber); });
                // A failed build is stored as an empty optional. Later lines with this word then
                // find the entry and take the direct way without trying the build again.
                found = templates.emplace (typeWord, built ? std::optional<DefaultSetTemplate> (std::move (made)) : std::nullopt).first;
            }

            return found->second.has_value() ? &*found->second : nullptr;
        }
    }

    void setCommonWidgetDefaults (juce::ValueTree node, int lineNumber)
    {
        const DefaultSetWriter set { node, lineNumber };

        set (id::scaleX, 1);
        set (id::scaleY, 1);
        set (id::resize, 0);
        set (id::presetIgnore, 0);
        set (id::guiMode, "polling");
        set (id::automation, 0);
        set (id::active, 1);
        set (id::isparent, 0);
        set (id::automatable, 0);
        set (id::parentDir, "");
        set (id::manufacturer, "TambornAudio");
        set (id::imgdebug, 0);
        set (id::allowBoundsUpdate, 0);
        set (id::identChannelMessage, "");
        set (id::popupText, "");
        set (id::alpha, 1);
        // The table and stepper sets write this property again. The second write changes the value
        // at most, while the place in the node stays the one fixed here.
        set (id::visible, 1);
        set (id::rotate, 0.0);
        set (id::pivotX, 0.0);
        set (id::moveBehind, "");
        set (id::pivotY, 0.0);
        // Differs from line to line, as do names that end in the line number. That is why a
        // template is given the line number when it is used.
        set (id::lineNumber, lineNumber);
        set (id::decimalplaces, 0);
        set (id::update, 0);
        set (id::arraySize, 0);
        set (id::plant, "");
        set (id::baseChannel, "");
        set (id::typeface, "");
        set (id::mouseInteraction, 1);
        set (id::surrogatelinenumber, -99);
        set (id::valuePrefix, "");
        set (id::valuePostfix, "");
        set (id::filmStripImage, "");
        set (id::filmStripFrames, 31);
        set (id::filmStripRemoveFrom1, 0);
        set (id::filmStripRemoveFrom2, 0);
        set (id::opcodeDir, "");
        set (id::opcode6Dir64, "");
        set (id::openGL, 0);
    }

    void setWidgetTypeDefaults (juce::ValueTree node, const juce::String& typeWord, int lineNumber)
    {
        for (auto& typeDefaults : typeDefaultSets())
        {
            if (typeDefaults.word == typeWord)
            {
                // The word is handed on for the rows that store it: "cvinput" and "cvoutput" share
                // one setter, as do the five host words, and the word becomes the node's `type`.
                typeDefaults.write (node, typeWord, lineNumber);
                return;
            }
        }

        // An unknown word is kept as the `type`, so the node still tells what the line said. The
        // node then has the common defaults alone.
        setProperty (node, id::type, typeWord);
    }

    const juce::StringArray& widgetTypeWords()
    {
        // The declared type words come first, in their macro order, followed by table words that
        // the macro list lacks. The merge runs once, on the first call.
        static const juce::StringArray words = []
        {
           #define TAMBORN_LIST_TYPE(name, text) text,
            juce::StringArray list { TAMBORN_WIDGET_TYPES (TAMBORN_LIST_TYPE) };
           #undef TAMBORN_LIST_TYPE

            for (const auto& set : typeDefaultSets())
                list.addIfNotAlreadyThere (set.word);

            return list;
        }();

        return words;
    }

    bool isWidgetTypeWord (const juce::String& word)
    {
        // Case counts. A true result does not promise a default set, since a declared word may
        // have no row in the table; hasTypeDefaults answers that question.
        return widgetTypeWords().contains (word);
    }

    bool hasTypeDefaults (const juce::String& word)
    {
        const auto& sets = typeDefaultSets();
        // Uses the same exact comparison as setWidgetTypeDefaults, so true means that function
        // would run a set for the word.
        return std::any_of (sets.begin(), sets.end(), [&word] (const TypeDefaultSet& set) { return set.word == word; });
    }

    juce::String typeWordOf (const juce::String& line)
    {
        // Trimming removes what the search for a blank leaves on the word, such as a leading tab
        // or a line end: a tab followed by "rslider" still gives "rslider". SplitLine derives its
        // typeWord the same way, and the two must agree.
        return line.substring (0, firstWordLength (line)).trim();
    }

    namespace
    {
        /** A line split into its first word and the rest. An empty line has no word at all;
            any other line has a first word, maybe empty. */
        struct SplitLine
        {
            explicit SplitLine (const juce::String& line)
                : hasWord (line.isNotEmpty()), wordLength (firstWordLength (line)),
                  firstWord (line.substring (0, wordLength)), typeWord (firstWord.trim())
            {
            }

            /** The text the identifier parser gets. The line's own word is stripped here, not
                left to the parser: a set that rewrites the type (fftdisplay, sourcebutton) leaves
                a word the parser would not recognise, glue to the first group and so lose it. A
                word holding ";" opens a comment, which the parser cuts with everything after it. */
            juce::String identifierText (const juce::String& line) const
            {
                // With "rslider bounds(10, 10)" the parser gets " bounds(10, 10)". The cut uses
                // the length before trimming; the length of typeWord would be too short where the
                // word had a tab around it.
                return firstWord.containsChar (';') ? line : line.substring (wordLength);
            }

            // Members are initialised in the order they are declared here: wordLength must come
            // before firstWord, which is cut with it, and firstWord before typeWord, which is
            // trimmed from it.
            bool hasWord;
            int wordLength;
            juce::String firstWord, typeWord;
        };
    }

    // A juce::ValueTree is a handle to shared data, so the node passed by value is the caller's
    // own and is changed in place.
    void fillFromLine (juce::ValueTree node, juce::String line, int lineNumber)
    {
        const SplitLine split (line);

        // Some sets read back what the node held before them: only an empty node can take a copy.
        const auto* defaults = split.hasWord && node.getNumProperties() == 0 ? defaultSetTemplate (split.typeWord) : nullptr;

        if (defaults != nullptr)
            defaults->writeInto (node, lineNumber);
        else
            writeDefaultSets (node, split.typeWord, split.hasWord, lineNumber);

        // Runs after the defaults whichever way they were written, so that what the line says
        // replaces them.
        parseIdentifiers (node, split.identifierText (line));
    }

    juce::ValueTree nodeFromLine (const juce::Identifier& type, const juce::String& line, int lineNumber)
    {
        const SplitLine split (line);
        // A line that starts with a blank has a word, but an empty one; it finds no set, gets null
        // here and takes the same way as an unknown word.
        const auto* defaults = split.hasWord ? defaultSetTemplate (split.typeWord) : nullptr;

        if (defaults == nullptr)
        {
            // fillFromLine splits the line again, gets no template either and writes the defaults
            // one by one, so the rare cases share a single path.
            juce::ValueTree node (type);
            fillFromLine (node, line, lineNumber);
            return node;
        }

        // Makes the node with its defaults already in place, instead of creating an empty one and
        // filling it. The type given here names the node itself; the widget's word is in its
        // `type` property.
        auto node = defaults->makeNode (type, lineNumber);
        parseIdentifiers (node, split.identifierText (line));
        return node;
    }
}
