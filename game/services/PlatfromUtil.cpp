/*
 * Passes requests to the host, if one is set, and then to analytics, and updates the shared
 * DataUtil::bIsShowBanner on banner requests even with no host.
 */
#include "game/services/PlatfromUtil.h"

#include "engine/base/Log.h"
#include "game/app/DataUtil.h"
#include "game/services/MobClickCpp.h"

HostBridge* PlatfromUtil::setHost(HostBridge* host) {
    HostBridge* previous = host_;
    host_ = host;
    return previous;
}

void PlatfromUtil::goAppStore(int code, const std::string& text) {
    if (host_) {
        host_->goAppStore(code, text);
    }
    MobClickCpp::event("url", text.c_str());
}

void PlatfromUtil::goSpecificPlatfrom(int code) {
    if (code == PlatformRequest::ShowBanner) {
        // A repeated request ends before the log, the host and analytics; hiding has no such test,
        // so each hide is passed on.
        if (DataUtil::bIsShowBanner) {
            return;
        }
        DataUtil::bIsShowBanner = true;
    } else if (code == PlatformRequest::HideBanner) {
        DataUtil::bIsShowBanner = false;
    }
    engine::log("goSpecificPlatfrom type=============>%d", code);
    if (host_) {
        host_->goSpecificPlatfrom(code);
    }
    MobClickCpp::event("type", std::to_string(code).c_str());
}
