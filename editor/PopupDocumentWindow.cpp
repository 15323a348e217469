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
}

void PopupDocumentWindow::closeButtonPressed()
{
    setVisible (false);
    WidgetTree::setNumber (widgetTree, PropertyIds::visible, 0.0f);
}
