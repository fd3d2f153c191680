/*
 * Builds a reply from file content held in memory, cutting out one part when choose_range picks
 * one. A Range header that yields `whole` falls through to the full content.
 */
#include "http/file_reply.hpp"

#include "http/byte_range.hpp"

namespace tavelo::http {

Reply file_reply(const httplib::Request& req, std::string content, std::string content_type) {
  Reply reply;
  reply.headers.emplace_back("Accept-Ranges", "bytes");
  // If-Range names a version of the file the service does not label; the whole file is the
  // safe answer to it.
  if (req.method == "GET" && req.has_header("Range") && !req.has_header("If-Range")) {
    // Taken before the content is cut, so Content-Range states the full size.
    auto size = content.size();
    auto choice = choose_range(req.get_header_value("Range"), size);
    if (choice.kind == RangeKind::unsatisfiable) {
      // This assignment replaces the reply, so Content-Range must be added after it.
      reply = Reply::json({{"error", "Rentang data tidak valid."}}, 416);
      reply.headers.emplace_back("Content-Range", "bytes */" + std::to_string(size));
      return reply;
    }
    if (choice.kind == RangeKind::part) {
      reply.status = 206;
      // The end position is inclusive: first 100 and length 50 of 1000 bytes give "bytes
      // 100-149/1000".
      reply.headers.emplace_back("Content-Range",
                                 "bytes " + std::to_string(choice.first) + "-" +
                                     std::to_string(choice.first + choice.length - 1) + "/" +
                                     std::to_string(size));
      content = content.substr(choice.first, choice.length);
    }
  }
  reply.content_type = std::move(content_type);
  reply.raw = std::move(content);
  return reply;
}

}  // namespace tavelo::http
