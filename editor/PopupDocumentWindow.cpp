#include "PopupDocumentWindow.h"

#include <Vocabulary.h>
#include <WidgetTree.h>

PopupDocumentWindow::PopupDocumentWindow (const juce::String& title, juce::Colour background)
    : juce::DocumentWindow (title, background, juce::DocumentWindow::allButtons, true),
      backgroundColour (background)
{
}

PopupDocumentWindow::~PopupDocumentWindow()
{
    // The content belongs to the editor's widget list.
    clearContentComponent();
}

void PopupDocumentWindow::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
    juce::DocumentWindow::paint (g);
}

void PopupDocumentWindow::childBoundsChanged (juce::Component* child)
{
    juce::DocumentWindow::childBoundsChanged (child);

    // The node's bounds place the widget on the form; here only its size counts.
    if (auto* content = getContentComponent(); content != nullptr && child == content)
        content->setBounds (getContentComponentBorder().subtractedFrom (getLocalBounds()));
}

void PopupDocumentWindow::closeButtonPressed()
{
    setVisible (false);
    WidgetTree::setNumber (widgetTree, PropertyIds::visible, 0.0f);
}
