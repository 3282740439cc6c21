#pragma once
// What the two HTTP backends (libcurl on the desktop, fetch() in the browser) give the parts of a
// request they share (HttpRequest.cpp). Internal to engine/net and engine/platform/web.
#include <memory>
#include <string>

#include "engine/net/Http.h"

namespace engine::httpdetail {

/// The URL as written to the log: query strings may carry keys, so they are left out.
std::string ForLog(const std::string& url);

/// Backend: starts a transfer (postBody null for a GET) and returns its request.
std::shared_ptr<HttpRequest> Start(const std::string& url, HttpOptions options, const std::string* postBody);

/// Backend: lets go of whatever the transfer of `req` holds.
void Release(HttpRequest& req);

} // namespace engine::httpdetail
