#include "ArgumentHandlers.h"
#include "NumberBounds.h"
#include "Utilities.h"

namespace
{
    // var::toInt truncates a double with a plain cast, which is undefined outside the int range.
    int toIntClamped (const juce::var& value)
    {
        if (value.isDouble())
            return WidgetTree::truncateToInt (static_cast<double> (value));

        return value.isArray() ? 0 : static_cast<int> (value);
    }

    // A list reads as its first element; an empty list reads as itself.
    const juce::var& firstElementOrValue (const juce::var& value)
    {
        if (auto* array = value.getArray(); array != nullptr && ! array->isEmpty())
            return array->getReference (0);

        return value;
    }
}

namespace WidgetTree
{
    juce::var getProperty (const juce::ValueTree& node, const juce::Identifier& name)
    {
        return node.getProperty (name);
    }

    juce::String getString (const juce::ValueTree& node, const juce::Identifier& name)
    {
        return stringOf (node.getProperty (name));
    }

    juce::String stringOf (const juce::var& value)
    {
        return firstElementOrValue (value).toString();
    }

    float getNumber (const juce::ValueTree& node, const juce::Identifier& name)
    {
        return static_cast<float> (toDouble (firstElementOrValue (node.getProperty (name))));
    }

    void setProperty (juce::ValueTree node, const juce::Identifier& name, juce::var value,
                      juce::ValueTree::Listener* listenerToExclude)
    {
        if (! node.isValid() || name.isNull())
            return;

        // The node gets its own array, so that callers may keep changing theirs.
        if (value.isArray())
            value = storedValue (value);

        const auto wasVoid = value.isVoid();
        value = NumberBounds::bounded (name, value, node.getProperty (name));

        // A number that is not finite, with no finite number before it, leaves the node as it was.
        if (value.isVoid() && ! wasVoid)
            return;

        // ValueTree compares with var::equalsWithSameType: an int 1 replaces a double 1.0.
        node.setPropertyExcludingListener (listenerToExclude, name, value, nullptr);
    }

    juce::var storedValue (const juce::var& value)
    {
        auto* elements = value.getArray();

        if (elements == nullptr)
            return value;

        // Built by appending, so an empty list is a void value.
        juce::var copy;

        for (auto& element : *elements)
            copy.append (element);

        return copy;
    }

    void setString (juce::ValueTree node, const juce::Identifier& name, juce::String value)
    {
        setProperty (node, name, juce::var (value));
    }

    void setNumber (juce::ValueTree node, const juce::Identifier& name, float value)
    {
        setProperty (node, name, juce::var (static_cast<double> (value)));
    }

    juce::Rectangle<int> getBounds (const juce::ValueTree& node)
    {
        return { toIntClamped (node.getProperty (PropertyIds::left)),
                 toIntClamped (node.getProperty (PropertyIds::top)),
                 toIntClamped (node.getProperty (PropertyIds::width)),
                 toIntClamped (node.getProperty (PropertyIds::height)) };
    }

    void setBounds (juce::ValueTree node, juce::Rectangle<int> bounds)
    {
        setProperty (node, PropertyIds::left, bounds.getX());
        setProperty (node, PropertyIds::top, bounds.getY());
        setProperty (node, PropertyIds::width, bounds.getWidth());
        setProperty (node, PropertyIds::height, bounds.getHeight());
    }

    juce::ValueTree findWidget (juce::ValueTree tree, juce::String name, bool byChannel)
    {
        if (! byChannel && name == "form" && tree.getNumChildren() > 0)
            return tree.getChild (0);

        for (const auto& child : tree)
        {
            const auto matches = byChannel
                               ? firstElementOrValue (child.getProperty (PropertyIds::channel)).toString() == name
                               : child.getProperty (PropertyIds::name).toString() == name;

            if (matches)
                return child;
        }

        return juce::ValueTree ("empty");
    }
}
