// The desktop's clipboard through SDL (the window must be open).
#pragma once

#include "platform/android.h"

namespace orv {

class SdlClipboard : public Clipboard {
public:
    void setText(const std::string& text) override;
};

}  // namespace orv
