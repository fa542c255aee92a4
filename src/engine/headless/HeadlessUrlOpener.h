#pragma once
// The URL opener of headless runs and tests: records every address it was asked to open; it can be told
// to answer failure, as a desktop without a browser opener does.
#include <string>
#include <vector>

#include "engine/platform/UrlOpener.h"

namespace engine {

class HeadlessUrlOpener : public UrlOpener {
public:
    bool OpenURL(const std::string& url) override {
        mOpened.push_back(url);
        return mWorks;
    }
    void SetWorks(bool works) { mWorks = works; }
    const std::vector<std::string>& GetOpenedUrls() const { return mOpened; }

private:
    std::vector<std::string> mOpened;
    bool mWorks = true;
};

} // namespace engine
