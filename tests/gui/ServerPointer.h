#pragma once

/** Moves the display's pointer to the screen position (x, y), as the user's hand would. */
void moveServerPointer (int x, int y);
