// The link encoding of a stage pack, in one place: a pack carried in a page
// address (velorin.html#stages=DATA) is its UTF-8 text, compressed with raw
// DEFLATE, in URL-safe base64 without padding ('-' and '_' for '+' and '/').
// The page decodes links with it, tools/stage-link makes them, and the stage
// editor will do both. Uses the platform's CompressionStream (browsers, and
// Node.js 18 and later), so it runs unchanged in the page and in node.
(function(exports) {
  'use strict';

  // Past this many characters a link is refused before it is decoded: a pack
  // may have at most 4 MiB of text, and a link far shorter than that is all a
  // browser's address bar carries anyway.
  const maxLinkChars = 2 * 1024 * 1024;
  const maxPackBytes = 4 * 1024 * 1024;

  // DEFLATE gives at most about 1,032 bytes out for a byte in, so a piece of
  // this size unpacks to at most about a mebibyte.
  const pieceBytes = 1024;

  async function collected(reader, limit) {
    const parts = [];
    let total = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      total += value.length;
      if (limit && total > limit) {
        await reader.cancel().catch(() => {});
        throw new Error('the pack in the link is larger than the ' + limit + ' bytes a pack may have');
      }
      parts.push(value);
    }
    const all = new Uint8Array(total);
    let at = 0;
    for (const part of parts) { all.set(part, at); at += part.length; }
    return all;
  }

  // The bytes through a compression or decompression stream, fed a small
  // piece at a time, each only once the output of the last one has been
  // taken: a browser unpacks a piece it is given whole, whatever it expands
  // to, so a link of a megabyte that unpacks to gigabytes is stopped a
  // mebibyte past the limit, having used no more memory than that.
  async function streamed(bytes, transform, limit) {
    const writer = transform.writable.getWriter();
    const feeding = (async () => {
      for (let at = 0; at < bytes.length; at += pieceBytes) {
        await writer.ready;
        await writer.write(bytes.subarray(at, at + pieceBytes));
      }
      await writer.close();
    })();
    // Once the reading stops (the limit, damaged data) the feeding fails too:
    // the reading says why.
    feeding.catch(() => {});
    const all = await collected(transform.readable.getReader(), limit);
    await feeding;
    return all;
  }

  function toBase64Url(bytes) {
    let binary = '';
    for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }

  function fromBase64Url(text) {
    if (!/^[A-Za-z0-9_-]*$/.test(text)) throw new Error('the link holds characters that are not URL-safe base64');
    const padded = text.replace(/-/g, '+').replace(/_/g, '/') + '==='.slice((text.length + 3) % 4);
    const binary = atob(padded);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }

  // The pack's text as the DATA of a #stages= link.
  async function encodeStagePack(text) {
    const bytes = new TextEncoder().encode(text);
    return toBase64Url(await streamed(bytes, new CompressionStream('deflate-raw')));
  }

  // The pack's bytes from the DATA of a #stages= link, as they were packed
  // (the pack's reader judges them); throws an Error saying what is wrong
  // with the link.
  async function decodeStagePackBytes(data) {
    if (data.length === 0) throw new Error('the link holds no stage pack');
    if (data.length > maxLinkChars) throw new Error('the link is longer than the ' + maxLinkChars + ' characters it may have');
    try {
      return await streamed(fromBase64Url(data), new DecompressionStream('deflate-raw'), maxPackBytes);
    } catch (error) {
      if (/larger than/.test(error.message) || /URL-safe/.test(error.message)) throw error;
      throw new Error('the link is cut short or damaged: its stage pack cannot be unpacked');
    }
  }

  // The pack's text from the DATA of a #stages= link.
  async function decodeStagePack(data) {
    const bytes = await decodeStagePackBytes(data);
    try {
      return new TextDecoder('utf-8', { fatal: true }).decode(bytes);
    } catch (error) {
      throw new Error('the pack in the link is not UTF-8 text');
    }
  }

  exports.encodeStagePack = encodeStagePack;
  exports.decodeStagePack = decodeStagePack;
  exports.decodeStagePackBytes = decodeStagePackBytes;
})(typeof module === 'object' && module.exports ? module.exports : (globalThis.VelorinStageLink = {}));
