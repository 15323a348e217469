/*
 * Pairs XY pad components with automators looked up by pad name, so a pad can be replaced while
 * its automator and the two host parameters it was built on stay.
 */
#include "TambornPluginProcessor.h"

#include <WidgetTree.h>

void TambornPluginProcessor::registerXYPadAutomator (juce::ChangeListener& pad, juce::ValueTree padNode)
{
    const auto name = WidgetTree::getString (padNode, PropertyIds::name);

    // A re-opened editor's pad takes over the running automator of its name.
    for (int i = xyAutomators.size(); --i >= 0;)
    {
        if (auto* automator = xyAutomators.getUnchecked (i); automator->padName == name)
        {
            // Dropping the earlier listener first leaves the newest pad as the sole receiver.
            automator->removeAllChangeListeners();
            automator->addChangeListener (&pad);
            return;
        }
    }

    auto* xRecord = findHostParameter (name + "_x");
    auto* yRecord = findHostParameter (name + "_y");
    // A pad named "pad1" needs both "pad1_x" and "pad1_y"; otherwise it gets no automator.
    if (xRecord == nullptr || yRecord == nullptr)
        return;

    auto* automator = xyAutomators.add (new XYPadAutomator (*this, name, xRecord, yRecord));
    // Ranges are copied only at creation; a later registration returns above and keeps them.
    automator->minX = WidgetTree::getNumber (padNode, PropertyIds::minxX);
    automator->maxX = WidgetTree::getNumber (padNode, PropertyIds::maxX);
    automator->minY = WidgetTree::getNumber (padNode, PropertyIds::minY);
    automator->maxY = WidgetTree::getNumber (padNode, PropertyIds::maxY);
    automator->addChangeListener (&pad);
}

void TambornPluginProcessor::releaseXYPadAutomators()
{
    // Detached first, so nothing sent while clear() deletes the automators reaches a pad.
    for (auto* automator : xyAutomators)
        automator->removeAllChangeListeners();
    xyAutomators.clear();
}
