// carrom in the browser: the same game on the page's canvas (see web/index.html).
#include <cstdio>

#include "engine/platform/web/WebApp.h"

int main() {
    engine::AppOptions o;
    if (!engine::web::Start(o)) {
        std::fprintf(stderr, "carrom: start-up failed; see the log above\n");
        return 1;
    }
    return 0;
}
