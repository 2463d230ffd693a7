/*
 * Tracks the pair requests in flight in one map keyed by random nonce. Starting a request first
 * drops the earlier one for the same ticket host or the same code-paired node, so each of those
 * has at most one live nonce. An answer is matched back to its request through find.
 */
#include "viewmodels/camera/pairing_attempts.h"

#include <QByteArray>
#include <QRandomGenerator>

namespace vlm::app {

std::string PairingAttempts::newNonce()
{
    // Four 32-bit words make the 128 bits, which hex-encode to 32 characters.
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    return QByteArray(reinterpret_cast<const char*>(words), sizeof(words)).toHex().toStdString();
}

std::string PairingAttempts::startTicket(const std::string& host, const std::string& nodeId)
{
    dropTicket(host);
    std::string nonce = newNonce();
    _byNonce[nonce] = {host, nodeId};
    return nonce;
}

std::string PairingAttempts::startNode(const std::string& nodeId)
{
    dropNode(nodeId);
    std::string nonce = newNonce();
    _byNonce[nonce] = {{}, nodeId};
    return nonce;
}

std::optional<PairingAttempt> PairingAttempts::find(const std::string& nonce) const
{
    // An empty echoed nonce is turned away before any lookup.
    if (nonce.empty())
        return std::nullopt;
    const auto found = _byNonce.find(nonce);
    return found == _byNonce.end() ? std::nullopt : std::optional<PairingAttempt>(found->second);
}

void PairingAttempts::dropTicket(const std::string& host)
{
    _dropWhere(true, host);
}

void PairingAttempts::dropNode(const std::string& nodeId)
{
    _dropWhere(false, nodeId);
}

void PairingAttempts::_dropWhere(bool isTicket, const std::string& key)
{
    std::erase_if(_byNonce, [&](const auto& entry) {
        const PairingAttempt& attempt = entry.second;
        // A ticket drop matches on host alone. A node drop matches only code pairings (empty
        // host), so a ticket naming the same node survives it.
        return isTicket ? attempt.host == key : attempt.host.empty() && attempt.nodeId == key;
    });
}

}  // namespace vlm::app
