/*
 * Checks the WidgetTree accessors against small juce::ValueTree nodes built inside each test, so
 * no node is shared between tests. Starting data is often put in with ValueTree's own setProperty
 * and appendChild, which stores it exactly as given, while the WidgetTree functions do the reads
 * and writes being tested. Results come back through the getters, through a listener's log, or as
 * NodeDump text, which spells out the kind and order of the stored values as well as their
 * content.
 */
#include "NodeDump.h"

#include <WidgetTree.h>

#include <gtest/gtest.h>

#include <limits>

namespace
{
    juce::var makeArray (std::initializer_list<juce::var> elements)
    {
        return juce::Array<juce::var> (elements);
    }

    /** Counts the property changes a listener hears. */
    struct ChangeCounter : juce::ValueTree::Listener
    {
        // The node argument is ignored, so a listener on a parent logs a child's change just like
        // one of its own.
        void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property) override
        {
            changes.add (property.toString());
        }

        // Keeps arrival order and repeats, so comparing it with an expected list also catches an
        // extra or misplaced notification.
        juce::StringArray changes;
    };

    // An empty name or a void channel leaves that property off altogether, so makeWidget ({}, {})
    // gives a bare node for testing lookups of missing properties.
    juce::ValueTree makeWidget (const juce::String& name, const juce::var& channel)
    {
        juce::ValueTree widget ("widget");

        if (name.isNotEmpty())
            widget.setProperty (PropertyIds::name, name, nullptr);

        if (! channel.isVoid())
            widget.setProperty (PropertyIds::channel, channel, nullptr);

        return widget;
    }
}

// A list { 0.25, "x" } reads as the text "0.25" and the number 0.25. An empty list has no first
// element to use, so its text is "[Array]" and its number 0.
TEST (AccessorTests, ReadsTakeTheFirstElementOfAList)
{
    struct Case { juce::var stored; juce::String text; float number; };

    const Case cases[] {
        { makeArray ({ "ch1", "ch2" }),   "ch1",     0.0f },
        { makeArray ({ 0.25, "x" }),      "0.25",    0.25f },
        { 0.5,                            "0.5",     0.5f },
        { "12abc",                        "12abc",   12.0f },
        { 0.1,                            "0.1",     0.1f },
        { juce::Array<juce::var>(),       "[Array]", 0.0f },
        { {},                             "",        0.0f },
    };

    for (const auto& c : cases)
    {
        juce::ValueTree node ("widget");
        // Stored directly because WidgetTree::setProperty turns an empty list into void, which
        // would read as "" instead of "[Array]".
        node.setProperty (PropertyIds::value, c.stored, nullptr);
        EXPECT_EQ (WidgetTree::getString (node, PropertyIds::value), c.text) << NodeDump::describe (c.stored);
        EXPECT_EQ (WidgetTree::getNumber (node, PropertyIds::value), c.number) << NodeDump::describe (c.stored);
    }

    // A property that was never set must read the same as one holding void.
    juce::ValueTree node ("widget");
    EXPECT_TRUE (WidgetTree::getProperty (node, PropertyIds::value).isVoid());
    EXPECT_EQ (WidgetTree::getString (node, PropertyIds::value), "");
    EXPECT_EQ (WidgetTree::getNumber (node, PropertyIds::value), 0.0f);
}

TEST (AccessorTests, InvalidNodeReadsEmptyAndIgnoresWrites)
{
    // A default-constructed ValueTree refers to no data, so the writes have nowhere to go and the
    // reads must fall back to void, "", 0 and an empty rectangle.
    juce::ValueTree invalid;
    WidgetTree::setProperty (invalid, PropertyIds::value, 1);
    WidgetTree::setString (invalid, PropertyIds::text, "x");
    WidgetTree::setBounds (invalid, { 1, 2, 3, 4 });

    EXPECT_FALSE (invalid.isValid());
    EXPECT_TRUE (WidgetTree::getProperty (invalid, PropertyIds::value).isVoid());
    EXPECT_EQ (WidgetTree::getString (invalid, PropertyIds::text), "");
    EXPECT_EQ (WidgetTree::getNumber (invalid, PropertyIds::value), 0.0f);
    EXPECT_EQ (WidgetTree::getBounds (invalid), juce::Rectangle<int>());
}

TEST (AccessorTests, WritesStoreTheirKindAndKeepTheFirstPlace)
{
    juce::ValueTree node ("widget");
    WidgetTree::setNumber (node, PropertyIds::value, 0.1f);
    WidgetTree::setString (node, PropertyIds::text, "hello");
    WidgetTree::setProperty (node, PropertyIds::channel, makeArray ({ "a", 2 }));
    // An empty list is stored as void, but the property itself stays on the node.
    WidgetTree::setProperty (node, PropertyIds::items, juce::Array<juce::var>());
    WidgetTree::setBounds (node, { 1, 2, 3, 4 });
    // Overwriting changes the kind from double to int, yet the property keeps the first place it
    // got when it was created.
    WidgetTree::setProperty (node, PropertyIds::value, 7);

    EXPECT_EQ (NodeDump::dump (node),
               "value int 7\n"
               "text string \"hello\"\n"
               "channel array [string \"a\", int 2]\n"
               "items void\n"
               "left int 1\n"
               "top int 2\n"
               "width int 3\n"
               "height int 4");
    // The value alone can't tell a stored void from a missing property, so presence is checked
    // separately.
    EXPECT_TRUE (node.hasProperty (PropertyIds::items));
}

// Copying a juce::var that holds an array shares the array. Without a deep copy on writing, the
// append below would alter the node's list and no listener would hear of it.
TEST (AccessorTests, StoredListIsACopyOfTheCallersList)
{
    juce::ValueTree node ("widget");
    juce::var channels = makeArray ({ "a" });
    WidgetTree::setProperty (node, PropertyIds::channel, channels);
    channels.append ("b");

    EXPECT_EQ (NodeDump::describe (WidgetTree::getProperty (node, PropertyIds::channel)), "array [string \"a\"]");
}

TEST (AccessorTests, OnlyChangesNotifyAndTheExcludedListenerHearsNothing)
{
    juce::ValueTree root ("root");
    juce::ValueTree node ("widget");
    root.appendChild (node, nullptr);

    ChangeCounter nodeListener, rootListener, excluded;
    node.addListener (&nodeListener);
    node.addListener (&excluded);
    // ValueTree passes property changes up to its parents, so this listener must log the same
    // sequence as the one on the node.
    root.addListener (&rootListener);

    WidgetTree::setProperty (node, PropertyIds::value, 1.0);                     // new
    WidgetTree::setProperty (node, PropertyIds::value, 1.0);                     // same kind, same value
    WidgetTree::setProperty (node, PropertyIds::value, 1);                       // int over double
    WidgetTree::setNumber (node, PropertyIds::value, 1.0f);                      // double over int
    WidgetTree::setNumber (node, PropertyIds::value, 1.0f);                      // unchanged
    WidgetTree::setProperty (node, PropertyIds::channel, makeArray ({ "a" }));
    WidgetTree::setProperty (node, PropertyIds::channel, makeArray ({ "a" }));   // equal list
    WidgetTree::setProperty (node, PropertyIds::text, "x", &excluded);
    WidgetTree::setString (node, PropertyIds::text, "x");                        // unchanged
    WidgetTree::setBounds (node, { 1, 2, 3, 4 });
    WidgetTree::setBounds (node, { 1, 2, 3, 5 });                                // only height changes

    // A change of kind counts as a change: 1.0, then 1, then 1.0f gives three "value" entries. The
    // second setBounds adds just one "height", because the other three sides are equal.
    const juce::StringArray expected { "value", "value", "value", "channel", "text", "left", "top", "width", "height", "height" };
    EXPECT_EQ (nodeListener.changes, expected);
    EXPECT_EQ (rootListener.changes, expected);

    // The excluded listener was named only in the first write of text, so that is the single entry
    // it lacks.
    auto withoutText = expected;
    withoutText.removeString ("text");
    EXPECT_EQ (excluded.changes, withoutText);

    // The listeners are declared after the trees and so are destroyed first. Removing them here
    // keeps the trees from holding dangling pointers.
    node.removeListener (&nodeListener);
    node.removeListener (&excluded);
    root.removeListener (&rootListener);
}

TEST (AccessorTests, BoundsTruncateEachPropertyToAnInt)
{
    struct Case { juce::var left; int x; };

    // Fractions are cut towards zero, so -10.7 gives -10. Values beyond the int range stop at its
    // limits and NaN gives 0. A list gives 0 too, unlike getNumber, which would use its first
    // element.
    const Case cases[] {
        { 10.7, 10 }, { -10.7, -10 }, { "42", 42 }, { "abc", 0 }, { makeArray ({ 5 }), 0 }, { {}, 0 },
        { 1.0e30, std::numeric_limits<int>::max() }, { -1.0e30, std::numeric_limits<int>::min() },
        { std::numeric_limits<double>::quiet_NaN(), 0 },
    };

    for (const auto& c : cases)
    {
        juce::ValueTree node ("widget");
        node.setProperty (PropertyIds::left, c.left, nullptr);
        node.setProperty (PropertyIds::top, 20, nullptr);
        node.setProperty (PropertyIds::width, 30.2, nullptr);
        node.setProperty (PropertyIds::height, 40, nullptr);
        EXPECT_EQ (WidgetTree::getBounds (node), juce::Rectangle<int> (c.x, 20, 30, 40)) << NodeDump::describe (c.left);
    }
}

TEST (AccessorTests, FindWidgetByNameAndByFirstChannel)
{
    juce::ValueTree tree ("TambornWidgetData");
    tree.appendChild (makeWidget ("first", makeArray ({ "ch1", "ch2" })), nullptr);
    tree.appendChild (makeWidget ("twin", makeArray ({ "left" })), nullptr);
    tree.appendChild (makeWidget ("twin", makeArray ({ "right" })), nullptr);
    tree.appendChild (makeWidget ({}, {}), nullptr);
    tree.appendChild (makeWidget ("Case", "plain"), nullptr);

    struct Case { juce::String text; bool byChannel; int expectedIndex; };

    // An expectedIndex of -1 stands for no match. The fourth child has neither name nor channel,
    // so an empty search text finds it both ways.
    const Case cases[] {
        { "form",  false, 0 },     // the first child, whatever its name
        { "first", false, 0 },
        { "twin",  false, 1 },     // the earlier of two
        { "",      false, 3 },     // no name reads as the empty text
        { "case",  false, -1 },    // case-sensitive
        { " twin", false, -1 },    // no trimming
        { "ch1",   true,  0 },
        { "ch2",   true,  -1 },    // only the first channel counts
        { "right", true,  2 },
        { "plain", true,  4 },     // a channel that is not a list
        { "",      true,  3 },
        { "first", true,  -1 },
    };

    for (const auto& c : cases)
    {
        const auto found = WidgetTree::findWidget (tree, c.text, c.byChannel);

        // A miss returns a node of type "empty" rather than an invalid one. For a hit, ValueTree
        // equality compares identity, so a mere copy of the child would fail.
        if (c.expectedIndex < 0)
            EXPECT_EQ (found.getType().toString(), "empty") << c.text;
        else
            EXPECT_EQ (found, tree.getChild (c.expectedIndex)) << c.text;
    }

    juce::ValueTree emptyTree ("TambornWidgetData");
    EXPECT_EQ (WidgetTree::findWidget (emptyTree, "form", false).getType().toString(), "empty");
}

TEST (AccessorTests, WritingToAFailedLookupLeavesTheTreeAlone)
{
    juce::ValueTree tree ("TambornWidgetData");
    tree.appendChild (makeWidget ("a", makeArray ({ "a" })), nullptr);
    // A plain assignment would be a second handle on the same data and would change along with the
    // tree, so a deep copy is needed.
    const auto before = tree.createCopy();

    auto missing = WidgetTree::findWidget (tree, "b", false);
    WidgetTree::setProperty (missing, PropertyIds::value, 1);

    // The result of a miss is valid and accepts writes, so callers can't detect a miss with
    // isValid. The write lands on a detached node.
    EXPECT_TRUE (missing.isValid());
    EXPECT_EQ (missing.getNumChildren(), 0);
    EXPECT_TRUE (tree.isEquivalentTo (before));
}

TEST (AccessorTests, FoundWidgetIsAHandleOnTheChild)
{
    juce::ValueTree tree ("TambornWidgetData");
    tree.appendChild (makeWidget ("a", makeArray ({ "gain" })), nullptr);

    // The returned ValueTree is a temporary, but it shares its data with the child, so the write
    // is visible through the tree.
    WidgetTree::setProperty (WidgetTree::findWidget (tree, "gain", true), PropertyIds::value, 3);
    EXPECT_EQ (static_cast<int> (tree.getChild (0).getProperty (PropertyIds::value)), 3);
}
