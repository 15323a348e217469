/*
 * Holds the socket picture as SVG text and hands it to the fixed picture base class at
 * construction.
 */
#include "TambornPort.h"

// Later shapes cover earlier ones, so the circles must stay ordered from largest to smallest.
const char* const TambornPort::picture = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">
  <defs>
    <radialGradient id="body" cx="0.4" cy="0.35" r="0.7">
      <stop offset="0" stop-color="#3a3d43"/>
      <stop offset="1" stop-color="#17181b"/>
    </radialGradient>
  </defs>
  <circle cx="50" cy="50" r="47" fill="url(#body)" stroke="#75787f" stroke-width="5"/>
  <circle cx="50" cy="50" r="29" fill="#25272b" stroke="#c4c7cc" stroke-width="6"/>
  <circle cx="50" cy="50" r="15" fill="#000000"/>
</svg>
)svg";

TambornPort::TambornPort (juce::ValueTree widgetNode, EditorServices& editor)
    : FixedPictureWidget (widgetNode, editor, picture)
{
}
