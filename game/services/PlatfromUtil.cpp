/*
 * Each request goes first to a static Java method of the host class, then to analytics with the
 * text or the code as label. DataUtil::bIsShowBanner carries the banner's state between calls.
 */
#include "game/services/PlatfromUtil.h"

#include "engine/base/Log.h"
#include "engine/platform/JniHelper.h"
#include "game/BuildSettings.h"
#include "game/app/DataUtil.h"
#include "game/services/MobClickCpp.h"

void PlatfromUtil::goAppStore(int code, const std::string& text) {
    engine::JniHelper::instance().callStaticVoidMethod(BuildSettings::kHostClass, "goAppStore",
                                                       "(ILjava/lang/String;)V", {code, text});
    MobClickCpp::event("url", text.c_str());
}

void PlatfromUtil::goSpecificPlatfrom(int code) {
    if (code == PlatformRequest::ShowBanner) {
        // A repeat ends before the log, host call and event: from a false flag, codes 4, 4, 5, 4
        // send 4, 5, 4.
        if (DataUtil::bIsShowBanner) {
            return;
        }
        DataUtil::bIsShowBanner = true;
    } else if (code == PlatformRequest::HideBanner) {
        DataUtil::bIsShowBanner = false;
    }
    engine::log("goSpecificPlatfrom type=============>%d", code);
    engine::JniHelper::instance().callStaticVoidMethod(BuildSettings::kHostClass, "androidPlatfrom",
                                                       "(I)V", {code});
    MobClickCpp::event("type", std::to_string(code).c_str());
}
