/*
 * Builds the JavaScript that links the page to the host. One script runs in an isolated world that
 * can reach the native message handler, the other in the page's own world, where it offers invoke
 * and listen. A call goes from invoke as a DOM event to the bridge world, on to the native
 * handler, and back as an answer event matched by id. Host events take the other way:
 * event_delivery_script calls emit in the bridge world, which forwards them to the page's
 * listeners.
 */
#include "bridge/bridge_script.hpp"

#include <nlohmann/json.hpp>

#include "app/app_config.hpp"

namespace tavelo::bridge {

// The two worlds share the document, not their objects: they talk through DOM events whose
// details are JSON texts.
//   tavelo-bridge:call    page → bridge world  {id, message}
//   tavelo-bridge:answer  bridge world → page  {id, ok, value}
//   tavelo-bridge:event   bridge world → page  {event, payload}

std::string bridge_world_script(const std::vector<std::string>& trusted_origins) {
  // A JSON array of strings is also a valid JavaScript literal, so quotes and backslashes in an
  // origin arrive already escaped.
  const std::string origins = nlohmann::json(trusted_origins).dump();
  // Installs itself only in the top frame of a trusted origin, and once per document, since a
  // second listener would post each call twice. The origin is put together from protocol and host,
  // port included, and must equal a list entry exactly. Malformed calls are ignored without an
  // answer. The native reply is passed on as text, and a rejection is reduced to a message string,
  // because details cross between the worlds as JSON.
  return R"JS((() => {
  'use strict';
  const trusted = )JS" +
         origins + R"JS(;
  const handler = window.webkit && window.webkit.messageHandlers.tavelo;
  const origin = location.protocol + '//' + location.host;
  if (!handler || window !== window.top || !trusted.includes(origin) || window.__taveloBridge) return;
  const post = handler.postMessage.bind(handler);
  const asText = (error) =>
    typeof error === 'string' ? error : String(error && error.message ? error.message : error);
  const toPage = (type, detail) =>
    document.dispatchEvent(new CustomEvent(type, { detail: JSON.stringify(detail) }));

  document.addEventListener('tavelo-bridge:call', (event) => {
    let call;
    try {
      call = JSON.parse(event.detail);
    } catch {
      return;
    }
    if (!call || typeof call.id !== 'number' || typeof call.message !== 'string') return;
    post(call.message).then(
      (value) => toPage('tavelo-bridge:answer', { id: call.id, ok: true, value }),
      (error) => toPage('tavelo-bridge:answer', { id: call.id, ok: false, value: asText(error) }),
    );
  });
  Object.defineProperty(window, '__taveloBridge', {
    value: Object.freeze({ emit: (event, payload) => toPage('tavelo-bridge:event', { event, payload }) }),
  });
})();
)JS";
}

// Every invoke takes a fresh id and stores its promise under it before dispatching, because DOM
// events are delivered synchronously. An answer removes the entry, so a repeated or unknown id has
// no effect. Arguments that cannot be serialised reject at once without reaching the host, and a
// successful reply is parsed from JSON.
std::string_view page_world_script() {
  // Listeners are keyed by the id the host returns from event:listen. Delivery walks a copy of
  // them, so a handler may unsubscribe while it runs, and one that throws is logged without
  // stopping the others.
  static const std::string kScript = R"JS((() => {
  'use strict';
  if (window.__TAVELO__ || window !== window.top) return;
  const asText = (error) =>
    typeof error === 'string' ? error : String(error && error.message ? error.message : error);
  const readDetail = (event) => {
    try {
      return JSON.parse(event.detail);
    } catch {
      return null;
    }
  };

  const pending = new Map();
  let nextId = 1;
  document.addEventListener('tavelo-bridge:answer', (event) => {
    const answer = readDetail(event);
    const call = answer && pending.get(answer.id);
    if (!call) return;
    pending.delete(answer.id);
    if (answer.ok) call.resolve(answer.value);
    else call.reject(answer.value);
  });

  const invoke = (cmd, args) => {
    let message;
    try {
      message = JSON.stringify({ cmd: String(cmd), args: args === undefined ? {} : args });
    } catch (error) {
      return Promise.reject(asText(error));
    }
    const id = nextId++;
    return new Promise((resolve, reject) => {
      pending.set(id, { resolve, reject });
      document.dispatchEvent(new CustomEvent('tavelo-bridge:call', { detail: JSON.stringify({ id, message }) }));
    }).then((text) => JSON.parse(text));
  };

  const listeners = new Map();
  const listen = (event, handler) =>
    invoke('event:listen', { event: String(event) }).then((id) => {
      listeners.set(id, { event: String(event), handler });
      return () => {
        if (listeners.delete(id)) invoke('event:unlisten', { event: String(event), eventId: id }).catch(() => {});
      };
    });
  const emit = (event, payload) => {
    for (const listener of Array.from(listeners.values())) {
      if (listener.event !== event) continue;
      try {
        listener.handler(payload);
      } catch (error) {
        console.error(error);
      }
    }
  };
  document.addEventListener('tavelo-bridge:event', (event) => {
    const delivered = readDetail(event);
    if (delivered) emit(delivered.event, delivered.payload);
  });

  Object.defineProperty(window, '__TAVELO__', {
    value: Object.freeze({ invoke, listen }),
    enumerable: false, configurable: false, writable: false,
  });
  Object.defineProperty(window, '__TAVELO_INTERNALS__', {
    value: Object.freeze({ label: 'main', version: )JS" +
                                     nlohmann::json(config::kVersion).dump() + R"JS( }),
    enumerable: false, configurable: false, writable: false,
  });
  Object.defineProperty(window, '__TAVELO_NATIVE__', {
    value: true, enumerable: false, configurable: false, writable: false,
  });

  // Links meant for a new window leave the app: the desktop's browser, mail or phone
  // handler opens them. Registered on the window so the page's own handlers run first.
  const externalSchemes = ['http:', 'https:', 'mailto:', 'tel:'];
  window.addEventListener('click', (event) => {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
    const origin = event.target instanceof Element ? event.target : event.target && event.target.parentElement;
    const link = origin && origin.closest('a');
    const href = link && link.getAttribute('href');
    if (!href) return;
    const target = link.getAttribute('target');
    if (target !== '_blank' && !event.ctrlKey && !event.shiftKey) return;
    let url;
    try {
      url = new URL(href, document.baseURI);
    } catch {
      return;
    }
    if (!externalSchemes.includes(url.protocol)) return;
    event.preventDefault();
    invoke('opener:open_url', { url: url.href }).catch((error) => console.error(error));
  });
})();
)JS";
  // The static string outlives the call, which keeps the returned view valid.
  return kScript;
}

std::string injection_pattern(std::string_view origin) {
  const std::size_t host_start = origin.find("://");
  // The search starts after "://", or it would stop at the scheme's own colon.
  const std::size_t port = host_start == std::string_view::npos ? std::string_view::npos
                                                                : origin.find(':', host_start + 3);
  return std::string(origin.substr(0, port)) + "/*";
}

// Both arguments are pasted in as source, so they must already be JSON texts, the event name with
// its quotes. The script has to run in the bridge world, where __taveloBridge is defined, and does
// nothing in a document where the bridge was not installed.
std::string event_delivery_script(std::string_view event_json, std::string_view payload_json) {
  return "window.__taveloBridge && window.__taveloBridge.emit(" + std::string(event_json) + ", " +
         std::string(payload_json) + ");";
}

}  // namespace tavelo::bridge
