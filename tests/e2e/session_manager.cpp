// A minimal X session manager (XSMP over ICE) for the end-to-end tests: it
// takes clients on this machine's local sockets only, without
// authentication, and is driven line by line.
//
// stdout: "SESSION_MANAGER=<network ids>" first, then one line per event:
//   "registered", "save-done <1|0>", "closed".
// stdin:  "save" sends a SaveYourself of a shutdown (global and local data,
//         no interaction), "die" sends Die; the end of input ends it.
#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The client registered last, which "save" and "die" go to; null while there is none.
SmsConn client = nullptr;
// Connections whose handshake succeeded. The main loop polls them and closes them.
std::vector<IceConn> connections;

// A client that goes away is noticed by IceProcessMessages; ICE's own
// handler would end this program.
void IgnoreIoError(IceConn) {}

void Say(const char* line) {
  std::printf("%s\n", line);
  // Output to a pipe is buffered in blocks, so without the flush a waiting test would not see the
  // line.
  std::fflush(stdout);
}

// Tests the transport at the start of a network id: "unix/host:path" passes, "tcp/host:port" does
// not.
bool Local(const char* name) {
  return std::strncmp(name, "local/", 6) == 0 || std::strncmp(name, "unix/", 5) == 0;
}

// Called by the ICE library for a client that brings no authentication; an unknown host is
// refused.
Bool AllowLocalHost(char* host) { return host && Local(host) ? True : False; }

Status RegisterClient(SmsConn conn, SmPointer, char*) {
  char* id = SmsGenerateClientID(conn);
  // Used when the library cannot generate an id, so the client still gets a reply.
  static char fallback[] = "1vr-test-client";
  const Status status = SmsRegisterClientReply(conn, id ? id : fallback);
  std::free(id);
  client = conn;
  Say("registered");
  return status;
}

// The library needs a callback for every request, even those this manager leaves unanswered.
void InteractRequest(SmsConn, SmPointer, int) {}
void InteractDone(SmsConn, SmPointer, Bool) {}
void SaveYourselfRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}
void SaveYourselfPhase2Request(SmsConn, SmPointer) {}

void SaveYourselfDone(SmsConn conn, SmPointer, Bool success) {
  // Tells the client that the save is over and it may carry on. No other client is waited for.
  SmsSaveComplete(conn);
  Say(success ? "save-done 1" : "save-done 0");
}

void CloseConnection(SmsConn conn, SmPointer, int count, char** reasons) {
  SmFreeReasons(count, reasons);
  // An older connection that closes must not clear a client registered after it. Once cleared,
  // Command does nothing until the next registration.
  if (conn == client) client = nullptr;
  SmsCleanUp(conn);
  Say("closed");
}

// The callback owns both the properties and the array that holds them. Nothing is stored, which is
// why GetProperties answers with an empty list.
void SetProperties(SmsConn, SmPointer, int count, SmProp** props) {
  for (int i = 0; i < count; ++i) SmFreeProperty(props[i]);
  std::free(props);
}
void DeleteProperties(SmsConn, SmPointer, int count, char** names) {
  for (int i = 0; i < count; ++i) std::free(names[i]);
  std::free(names);
}
void GetProperties(SmsConn conn, SmPointer) { SmsReturnProperties(conn, 0, nullptr); }

// Run by the library for each new session client. The mask must name every callback filled in
// below, and a nonzero result accepts the client.
Status NewClient(SmsConn, SmPointer, unsigned long* mask, SmsCallbacks* callbacks, char**) {
  *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
          SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask |
          SmsSaveYourselfDoneProcMask | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask |
          SmsDeletePropertiesProcMask | SmsGetPropertiesProcMask;
  callbacks->register_client.callback = RegisterClient;
  callbacks->interact_request.callback = InteractRequest;
  callbacks->interact_done.callback = InteractDone;
  callbacks->save_yourself_request.callback = SaveYourselfRequest;
  callbacks->save_yourself_phase2_request.callback = SaveYourselfPhase2Request;
  callbacks->save_yourself_done.callback = SaveYourselfDone;
  callbacks->close_connection.callback = CloseConnection;
  callbacks->set_properties.callback = SetProperties;
  callbacks->delete_properties.callback = DeleteProperties;
  callbacks->get_properties.callback = GetProperties;
  return 1;
}

void Command(const std::string& line) {
  if (!client) return;
  // True marks the save as part of a shutdown; the last False means the client need not hurry.
  if (line == "save") SmsSaveYourself(client, SmSaveBoth, True, SmInteractStyleNone, False);
  if (line == "die") SmsDie(client);
  // ICE buffers outgoing messages, so the command might otherwise stay here while the main loop
  // sleeps in poll.
  IceFlush(SmsGetIceConnection(client));
}

}  // namespace

int main() {
  IceSetIOErrorHandler(IgnoreIoError);
  char error[256] = "";
  if (!SmsInitialize("vr-test", "1", NewClient, nullptr, AllowLocalHost, sizeof error, error)) {
    std::fprintf(stderr, "SmsInitialize: %s\n", error);
    return 1;
  }
  int count = 0;
  IceListenObj* listeners = nullptr;
  if (!IceListenForConnections(&count, &listeners, sizeof error, error) || count == 0) {
    std::fprintf(stderr, "IceListenForConnections: %s\n", error);
    return 1;
  }
  std::vector<IceListenObj> local;
  for (int i = 0; i < count; ++i) {
    char* id = IceGetListenConnectionString(listeners[i]);
    // Listeners on other transports are neither announced nor polled. This list only borrows its
    // entries; the full array keeps them until the end.
    if (Local(id)) local.push_back(listeners[i]);
    std::free(id);
  }
  // Without this, a client that offers no authentication data would be turned away during the
  // connection handshake.
  for (IceListenObj l : local) IceSetHostBasedAuthProc(l, AllowLocalHost);
  char* ids = IceComposeNetworkIdList(static_cast<int>(local.size()), local.data());
  // Clients find the manager through an environment variable of this form, so the line can be
  // passed on as it is.
  std::printf("SESSION_MANAGER=%s\n", ids);
  std::fflush(stdout);
  std::free(ids);

  std::string input;
  for (bool open = true; open;) {
    // Rebuilt each round because connections come and go. Standard input is entry 0, the listeners
    // follow, then the connections: with two listeners, the first connection is entry 3.
    std::vector<pollfd> fds{{0, POLLIN, 0}};
    for (IceListenObj l : local) fds.push_back({IceGetListenConnectionNumber(l), POLLIN, 0});
    for (IceConn c : connections) fds.push_back({IceConnectionNumber(c), POLLIN, 0});
    // A poll interrupted by a signal is simply tried again.
    if (poll(fds.data(), fds.size(), -1) < 0) continue;

    if (fds[0].revents) {
      char buffer[256];
      const ssize_t n = read(0, buffer, sizeof buffer);
      if (n <= 0) {
        open = false;
        continue;
      }
      input.append(buffer, static_cast<size_t>(n));
      // A read may end in mid-line. After "save\ndi" the save runs and "di" waits for the rest of
      // its line.
      for (size_t end; (end = input.find('\n')) != std::string::npos; input.erase(0, end + 1))
        Command(input.substr(0, end));
    }
    for (size_t i = 0; i < local.size(); ++i) {
      if (!fds[1 + i].revents) continue;
      IceAcceptStatus status;
      // The new connection is still pending; the loop below processes its messages until the
      // handshake has succeeded or failed.
      IceConn c = IceAcceptConnection(local[i], &status);
      if (!c) continue;
      while (IceConnectionStatus(c) == IceConnectPending) IceProcessMessages(c, nullptr, nullptr);
      if (IceConnectionStatus(c) == IceConnectAccepted) connections.push_back(c);
      else IceCloseConnection(c);
    }
    for (size_t k = 0; k < connections.size(); ++k) {
      if (!fds[1 + local.size() + k].revents) continue;
      if (IceProcessMessages(connections[k], nullptr, nullptr) == IceProcessMessagesIOError) {
        // The other side is gone, so the close must not try to negotiate with it first.
        IceSetShutdownNegotiation(connections[k], False);
        IceCloseConnection(connections[k]);
        connections.erase(connections.begin() + static_cast<long>(k));
        break;  // the poll list no longer matches
      }
    }
  }
  for (IceConn c : connections) IceCloseConnection(c);
  // Frees the whole array, including the listeners that were left out of the local list.
  IceFreeListenObjs(count, listeners);
  return 0;
}
