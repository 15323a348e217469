#include "TambornLookAndFeel2.h"

TambornLookAndFeel2::TambornLookAndFeel2() = default;

TambornLookAndFeel2::~TambornLookAndFeel2() = default;
