/*
 * Supplies the HTTP backend of the desktop services when they run in the page.
 */
#include "hosts/desktop/DesktopServices.h"
#include "hosts/web/FetchHttpBackend.h"

namespace desktop {

std::unique_ptr<engine::HttpBackend> DesktopServices::httpBackend() {
    return std::make_unique<web::FetchHttpBackend>();
}

} // namespace desktop
