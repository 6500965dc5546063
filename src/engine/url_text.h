// URL text helpers: the form safe for logs, the scheme check and appending a file name.
#pragma once

#include <string>
#include <string_view>

namespace snackboard {

// The URL without its user name, password, query and fragment ("https://host:8080/path"), the
// only form a URL is logged in: those parts are where tokens and passwords travel. A long one is
// cut as ShownText cuts it.
std::string RedactUrl(std::string_view url);

// True for an absolute http:// or https:// URL with a host (scheme case ignored).
bool IsHttpUrl(std::string_view url);

// The path part ends in "/" (the query and fragment, if any, are not part of the path).
bool HasFolderPath(std::string_view url);
// Adds the "/" that HasFolderPath wants, in front of any query.
std::string WithFolderPath(std::string_view url);

// `name` appended to the URL's path, in front of any query or fragment.
std::string AppendToPath(std::string_view url, std::string_view name);

}  // namespace snackboard
