// A proxy's wrapper whose new objects are made on another event queue: their events go to that
// queue from the first one on, so that none can be read onto the default queue before.
#pragma once

#include <wayland-client.h>

namespace drellion {

// `proxy` as a wrapper on `queue`, for as long as this lives (a temporary in the call that
// makes the object is enough: the object stays on the queue).
template <typename Proxy>
class ProxyOnQueue {
public:
    ProxyOnQueue(Proxy* proxy, wl_event_queue* queue) : wrapper_(static_cast<Proxy*>(wl_proxy_create_wrapper(proxy))) {
        wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper_), queue);
    }
    ~ProxyOnQueue() { wl_proxy_wrapper_destroy(wrapper_); }
    ProxyOnQueue(const ProxyOnQueue&) = delete;
    ProxyOnQueue& operator=(const ProxyOnQueue&) = delete;

    Proxy* Get() const { return wrapper_; }

private:
    Proxy* wrapper_;
};

}  // namespace drellion
