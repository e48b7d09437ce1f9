/*
 * Supplies libcurl as the download backend, which the constructor installs when none is set.
 */
#include "engine/platform/curl/CurlHttpBackend.h"
#include "hosts/desktop/DesktopServices.h"

namespace desktop {

std::unique_ptr<engine::HttpBackend> DesktopServices::httpBackend() {
    return std::make_unique<engine::CurlHttpBackend>();
}

} // namespace desktop
