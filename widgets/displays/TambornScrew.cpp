/*
 * Holds the screw head picture as SVG text and hands it to the fixed picture base class.
 */
#include "TambornScrew.h"

// Both bars of the slot are centred on (50, 50), the point of the rotation, so the cross stays
// centred at any angle.
const char* const TambornScrew::picture = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">
  <defs>
    <radialGradient id="head" cx="0.38" cy="0.32" r="0.75">
      <stop offset="0" stop-color="#eceef0"/>
      <stop offset="1" stop-color="#a9acb1"/>
    </radialGradient>
  </defs>
  <circle cx="50" cy="50" r="46" fill="url(#head)" stroke="#3b3d42" stroke-width="7"/>
  <g transform="rotate(30 50 50)" fill="#33353a">
    <rect x="18" y="44" width="64" height="12" rx="2"/>
    <rect x="44" y="18" width="12" height="64" rx="2"/>
  </g>
</svg>
)svg";

TambornScrew::TambornScrew (juce::ValueTree widgetNode, EditorServices& editor)
    : FixedPictureWidget (widgetNode, editor, picture)
{
}
