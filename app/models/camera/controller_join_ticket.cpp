/*
 * Builds the join URI shown as a QR code, with the query encoded by UriQuery. The port is left out
 * when it is the default control port, and the name is left out when empty.
 */
#include "models/camera/controller_join_ticket.h"

#include "models/camera/uri_query.h"

namespace vlm::app {

std::string ControllerJoinTicket::toUri() const
{
    std::vector<std::pair<std::string, std::string>> pairs;
    pairs.emplace_back("h", host);
    if (port != protocol::lan::kControlPort)
        pairs.emplace_back("p", std::to_string(port));
    pairs.emplace_back("i", nodeId);
    if (!name.empty())
        pairs.emplace_back("name", name);
    pairs.emplace_back("t", token);
    return "velmorant://join?" + UriQuery::write(pairs);
}

}  // namespace vlm::app
