#!/usr/bin/env python3
"""Far ends for the network port's tests, on 127.0.0.1 only. Each listens on
a free port, prints "port N" on its first line, and serves until killed.

  net_peer.py relay TARGET_PORT DELAY_MS [JITTER_MS]
      every byte forwarded to 127.0.0.1:TARGET_PORT DELAY_MS later each way
      (plus 0-JITTER_MS), never reordered; the far end's hang-up travels
      with the same delay; a refused target is accepted, then closed
  net_peer.py echo      every byte sent back at once
  net_peer.py silent    connections accepted, nothing ever sent
"""
import asyncio
import random
import socket
import sys
import time


def nodelay(writer):
    writer.get_extra_info("socket").setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)


async def delayed_pump(reader, writer, delay, jitter):
    queue = asyncio.Queue()

    async def sender():
        while True:
            due, data = await queue.get()
            wait = due - time.monotonic()
            if wait > 0:
                await asyncio.sleep(wait)
            if data is None:
                try:
                    writer.write_eof()
                except (OSError, RuntimeError):
                    pass
                return
            writer.write(data)
            try:
                await writer.drain()
            except OSError:
                return

    task = asyncio.create_task(sender())
    last = 0.0
    while True:
        try:
            data = await reader.read(65536)
        except OSError:
            data = b""
        due = max(last, time.monotonic() + delay + random.uniform(0, jitter))
        last = due
        queue.put_nowait((due, data or None))
        if not data:
            break
    await task


def relay(target, delay, jitter):
    async def handle(client_reader, client_writer):
        try:
            server_reader, server_writer = await asyncio.open_connection("127.0.0.1", target)
        except OSError:
            client_writer.close()
            return
        nodelay(client_writer)
        nodelay(server_writer)
        await asyncio.gather(delayed_pump(client_reader, server_writer, delay, jitter),
                             delayed_pump(server_reader, client_writer, delay, jitter))
        client_writer.close()
        server_writer.close()
    return handle


async def echo(reader, writer):
    nodelay(writer)
    while data := await reader.read(65536):
        writer.write(data)
        await writer.drain()
    writer.close()


async def silent(reader, writer):
    while await reader.read(65536):
        pass
    writer.close()


async def main(args):
    kind = args[0]
    if kind == "relay":
        handler = relay(int(args[1]), float(args[2]) / 1000, float(args[3]) / 1000 if len(args) > 3 else 0.0)
    elif kind == "echo":
        handler = echo
    elif kind == "silent":
        handler = silent
    else:
        sys.exit(__doc__)
    server = await asyncio.start_server(handler, "127.0.0.1", 0)
    print("port %d" % server.sockets[0].getsockname()[1], flush=True)
    async with server:
        await server.serve_forever()


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    asyncio.run(main(sys.argv[1:]))
