#include "bridge/bridge_script.hpp"

namespace tavelo::bridge {

std::string_view bridge_script() {
  static constexpr std::string_view kScript = R"JS((() => {
  'use strict';
  if (window.__TAVELO__ || !window.webkit || !window.webkit.messageHandlers.tavelo) return;
  const channel = window.webkit.messageHandlers.tavelo;
  const post = channel.postMessage.bind(channel);
  const asText = (error) =>
    typeof error === 'string' ? error : String(error && error.message ? error.message : error);

  const invoke = (cmd, args) => {
    let message;
    try {
      message = JSON.stringify({ cmd: String(cmd), args: args === undefined ? {} : args });
    } catch (error) {
      return Promise.reject(asText(error));
    }
    return post(message).then((text) => JSON.parse(text), (error) => Promise.reject(asText(error)));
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

  Object.defineProperty(window, '__TAVELO__', {
    value: Object.freeze({ invoke, listen, __emit: emit }),
    enumerable: false, configurable: false, writable: false,
  });
  Object.defineProperty(window, '__TAVELO_INTERNALS__', {
    value: Object.freeze({ label: 'main', version: '0.1.24' }),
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
  return kScript;
}

}  // namespace tavelo::bridge
