// The reference side of the save-file interop tests: the .NET binary formatter and XML
// serialiser (Mono's) write and read the records our encoders handle. Compiled as the
// assembly "Unpark" 1.0.0.0, so its library record is the one our files carry.
//
// Usage: mono Unpark.exe SCRIPT, one tab-separated command per line:
//   write  store|probe  binary|xml  PATH  FIELD...   (field values as below)
//   read   store|probe  binary|xml  PATH  OUT        (OUT gets one value per line)
//   encrypt  KEYHEX  TEXTHEX  OUT                    (OUT gets the Base64 text)
//   decrypt  KEYHEX  CIPHER   OUT                    (OUT gets the clear text as hex)
// Values: integers in decimal, booleans true/false, strings as hex of their UTF-8 bytes,
// lists as comma-separated integers. A failed read writes "error: ..." to OUT.
using System;
using System.Collections.Generic;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization.Formatters.Binary;
using System.Security.Cryptography;
using System.Text;
using System.Xml.Serialization;

[assembly: AssemblyVersion("1.0.0.0")]

namespace Korvane.UI {
  [Serializable]
  public class StoreSaveData {
    public List<int> unlockedProductsIds = new List<int>();
    public int selectedCharacterSkinId = 0;
    public int selectedEnvironmentSkinId = 0;
  }
}

namespace Korvane.Tests {
  [Serializable]
  public class SaveProbe {
    public bool flag;
    public long big;
    public string text;
    public List<long> longs = new List<long>();
    public string other;
    public int small;
    public List<int> counts = new List<int>();
    public List<long> moreLongs = new List<long>();
  }
}

public static class SaveInterop {
  // The salt of the encryption helpers (the same bytes as on the C++ side).
  static readonly byte[] Salt = Encoding.ASCII.GetBytes("Unpark.Salt.1");

  public static int Main(string[] args) {
    foreach (string line in File.ReadAllLines(args[0])) {
      if (line.Length == 0) continue;
      string[] a = line.Split('\t');
      switch (a[0]) {
        case "write": Write(a[1], a[2], a[3], a, 4); break;
        case "read": Read(a[1], a[2], a[3], a[4]); break;
        case "encrypt": File.WriteAllText(a[3], Encrypt(Text(a[2]), Text(a[1]))); break;
        case "decrypt": File.WriteAllText(a[3], Hex(Decrypt(a[2], Text(a[1])))); break;
        default: Console.Error.WriteLine("unknown command " + a[0]); return 2;
      }
    }
    return 0;
  }

  static object Build(string kind, string[] a, int i) {
    if (kind == "store") {
      var d = new Korvane.UI.StoreSaveData();
      foreach (int v in Ints(a[i])) d.unlockedProductsIds.Add(v);
      d.selectedCharacterSkinId = int.Parse(a[i + 1]);
      d.selectedEnvironmentSkinId = int.Parse(a[i + 2]);
      return d;
    }
    var p = new Korvane.Tests.SaveProbe();
    p.flag = bool.Parse(a[i]);
    p.big = long.Parse(a[i + 1]);
    p.text = Text(a[i + 2]);
    foreach (long v in Longs(a[i + 3])) p.longs.Add(v);
    p.other = Text(a[i + 4]);
    p.small = int.Parse(a[i + 5]);
    foreach (int v in Ints(a[i + 6])) p.counts.Add(v);
    foreach (long v in Longs(a[i + 7])) p.moreLongs.Add(v);
    return p;
  }

  static string[] Fields(object o) {
    var d = o as Korvane.UI.StoreSaveData;
    if (d != null)
      return new[] { Join(d.unlockedProductsIds), d.selectedCharacterSkinId.ToString(), d.selectedEnvironmentSkinId.ToString() };
    var p = (Korvane.Tests.SaveProbe)o;
    return new[] { p.flag ? "true" : "false", p.big.ToString(), Hex(p.text ?? ""), Join(p.longs), Hex(p.other ?? ""),
                   p.small.ToString(), Join(p.counts), Join(p.moreLongs) };
  }

  static Type TypeOf(string kind) {
    return kind == "store" ? typeof(Korvane.UI.StoreSaveData) : typeof(Korvane.Tests.SaveProbe);
  }

  static void Write(string kind, string format, string path, string[] a, int i) {
    object o = Build(kind, a, i);
    using (var f = File.Create(path)) {
      if (format == "binary") new BinaryFormatter().Serialize(f, o);
      else new XmlSerializer(TypeOf(kind)).Serialize(f, o);
    }
  }

  static void Read(string kind, string format, string path, string output) {
    try {
      object o;
      using (var f = File.OpenRead(path)) {
        o = format == "binary" ? new BinaryFormatter().Deserialize(f) : new XmlSerializer(TypeOf(kind)).Deserialize(f);
      }
      if (o.GetType() != TypeOf(kind)) throw new InvalidCastException("read a " + o.GetType().FullName);
      File.WriteAllText(output, string.Join("\n", Fields(o)));
    } catch (Exception e) {
      File.WriteAllText(output, "error: " + e.Message);
    }
  }

  // The encryption pair as the system describes it: UTF-16LE text, AES-256-CBC with key
  // and IV from PBKDF2-HMAC-SHA1 (1000 rounds), Base64.
  static string Encrypt(string clearText, string key) {
    return Convert.ToBase64String(Crypt(Encoding.Unicode.GetBytes(clearText), key, true));
  }

  static string Decrypt(string cipherText, string key) {
    return Encoding.Unicode.GetString(Crypt(Convert.FromBase64String(cipherText.Replace(" ", "+")), key, false));
  }

  static byte[] Crypt(byte[] input, string key, bool encrypt) {
    using (Aes aes = Aes.Create()) {
      var derive = new Rfc2898DeriveBytes(key, Salt, 1000);
      aes.Key = derive.GetBytes(32);
      aes.IV = derive.GetBytes(16);
      using (var ms = new MemoryStream()) {
        using (var cs = new CryptoStream(ms, encrypt ? aes.CreateEncryptor() : aes.CreateDecryptor(), CryptoStreamMode.Write))
          cs.Write(input, 0, input.Length);
        return ms.ToArray();
      }
    }
  }

  static IEnumerable<int> Ints(string s) {
    foreach (string v in s.Split(new[] { ',' }, StringSplitOptions.RemoveEmptyEntries)) yield return int.Parse(v);
  }
  static IEnumerable<long> Longs(string s) {
    foreach (string v in s.Split(new[] { ',' }, StringSplitOptions.RemoveEmptyEntries)) yield return long.Parse(v);
  }
  static string Join<T>(List<T> list) { return string.Join(",", list); }
  static string Text(string hex) {
    var bytes = new byte[hex.Length / 2];
    for (int i = 0; i < bytes.Length; ++i) bytes[i] = Convert.ToByte(hex.Substring(2 * i, 2), 16);
    return Encoding.UTF8.GetString(bytes);
  }
  static string Hex(string text) {
    var sb = new StringBuilder();
    foreach (byte b in Encoding.UTF8.GetBytes(text)) sb.Append(b.ToString("x2"));
    return sb.ToString();
  }
}
