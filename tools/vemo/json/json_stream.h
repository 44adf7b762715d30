// A JSON document written to standard output piece by piece, in the same layout as PrintJson
// (two spaces per level), for documents too large to hold whole: the containers are opened and
// closed as the document goes, and each value is written as soon as it is complete.
#pragma once

#include <string>
#include <vector>

#include "tools/vemo/base/output.h"

namespace vemo {

class JsonStream {
  public:
    // The document is an object; its first field is "version".
    JsonStream();
    // Closes what is still open and ends the document with a newline.
    ~JsonStream();
    JsonStream(const JsonStream&) = delete;
    JsonStream& operator=(const JsonStream&) = delete;

    // A field of the object open now ("key": value).
    void Field(const std::string& key, const Json& value);
    // A value of the array open now.
    void Element(const Json& value);
    // Opens an object or array as a field of the object open now ("" inside an array).
    void BeginObject(const std::string& key = "");
    void BeginArray(const std::string& key = "");
    void End();

  private:
    void Begin(const std::string& key, char open);
    void Next(const std::string& key);

    struct Level {
        char close;
        bool empty = true;
    };
    std::vector<Level> open_;
};

}  // namespace vemo
