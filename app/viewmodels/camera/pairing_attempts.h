#pragma once

#include <map>
#include <optional>
#include <string>

namespace vlm::app {

// What one pair request was sent for: a ticket's host, or a node asked by its code; and the
// node it was started for, when known.
struct PairingAttempt {
    // Empty for a pairing by a node's code.
    std::string host;
    // Empty for a ticket that names no node.
    std::string nodeId;
};

// The pair requests a Main has out, each under a fresh random nonce. An answer counts only
// for the request whose nonce it echoes: a host that never saw the request cannot answer it,
// whatever source address it writes.
class PairingAttempts {
public:
    // 128 bits from the system's secure random source, as hex.
    static std::string newNonce();

    // A new nonce for a request to the ticket's host, replacing that host's earlier one.
    std::string startTicket(const std::string& host, const std::string& nodeId);
    // A new nonce for a request to a node by its code, replacing that node's earlier one.
    std::string startNode(const std::string& nodeId);
    std::optional<PairingAttempt> find(const std::string& nonce) const;
    void dropTicket(const std::string& host);
    void dropNode(const std::string& nodeId);

private:
    void _dropWhere(bool isTicket, const std::string& key);

    std::map<std::string, PairingAttempt> _byNonce;
};

}  // namespace vlm::app
