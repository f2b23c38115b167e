#pragma once
// The addresses of the report service and the product web site, each with a built-in default that
// the optional text file "KIZ_URL.txt" beside the program can override (lines "key: value").

#include <QString>

namespace Tessaly {

// The value of the key in the server address file beside the program, or an empty string.
QString ReadServerAddress(const QString& key);
// The same, from the given file.
QString ReadServerAddress(const QString& key, const QString& filePath);

// "https://" + the API host + "/errorlog".
QString GetErrorLogUrl();
QString GetSiteUrl();

// Tests point the report uploads at a local fake service; an empty text restores the normal address.
void SetErrorLogUrlForTesting(const QString& url);

} // namespace Tessaly
