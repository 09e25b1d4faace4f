// How a boost button of the start popup shows what is owned: the count when there is some, the
// plus sign (buy more) when there is none.
#pragma once

#include "play/boost_icon.h"

namespace orv {

void InitBoost(BoostIcon& icon);

}  // namespace orv
